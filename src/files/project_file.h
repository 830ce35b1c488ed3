#pragma once
// Projects: an index file of PATCH blocks plus, per patch, a sketch file (and a base-geometry
// file when the patch has a base grid) in the sub-folder "shape2d" beside it.

#include <string>

namespace corvane {

struct Scene;
class Workbench;

// Replaces the workbench's scene by the project at `path`; the project folder becomes the current
// directory. Returns false with a console message when the project or a file it names cannot be
// read; patches read before the failure stay in the scene.
bool loadProject(Workbench& workbench, const std::string& path);

// Writes the scene as a project at `path` (".xml" appended when the file name has no extension),
// creating "shape2d" when missing. Every file is written in full before any replaces its previous
// version: a failed save reports the failure and leaves the previous files untouched. A sketch or
// the project file with a number that is not finite fails the save ("<file>: not written: ...");
// such a base grid is left out of the project like any grid that cannot be written.
bool saveProject(const Scene& scene, const std::string& path);

}  // namespace corvane
