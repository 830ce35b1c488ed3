#pragma once
// Qt's mouse, wheel and key events as the view's plain input events (interaction/input_event.h):
// positions in device pixels from the top-left, button and modifier flag bits, virtual-key codes.

#include <QtCore/qnamespace.h>

#include <optional>

#include "interaction/input_event.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace corvane {

// The buttons held after the event and the Shift and Ctrl modifiers as flag bits.
int inputFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// Press, release and double-click of the left, right or middle button and moves; nothing for
// other buttons or event types. `pixelRatio` turns Qt's logical positions into device pixels.
std::optional<ih::InputEvent> translateMouse(const QMouseEvent& event, double pixelRatio);
std::optional<ih::InputEvent> translateWheel(const QWheelEvent& event, double pixelRatio);
// Letters, digits, arrows, Delete, Shift and Ctrl; nothing for other keys.
std::optional<ih::InputEvent> translateKey(const QKeyEvent& event);

// The virtual-key code of a Qt key, or 0 when the view has no use for it.
int virtualKey(int qtKey);

}  // namespace corvane
