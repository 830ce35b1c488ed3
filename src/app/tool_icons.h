#pragma once
// The tool-bar pictures, drawn at run time (36 x 36 pixels) so the application ships no image
// files.

#include <QIcon>
#include <QString>

namespace corvane {

// The icon of the tool-bar command `name`; an empty icon for a name without one.
QIcon toolIcon(const QString& name);

}  // namespace corvane
