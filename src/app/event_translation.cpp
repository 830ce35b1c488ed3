/*
 * Translates Qt input events into the view's own event values without keeping any state between
 * calls. The mouse, wheel and key functions build on the same flag helper, and the first two scale
 * positions by the pixel ratio. An empty result means that the view has no counterpart for the
 * event.
 */
#include "app/event_translation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

namespace corvane {

using ih::EventKind;

namespace {

// Rounds to the nearest pixel, halves away from zero: 3 at ratio 1.5 is 4.5 and gives 5, and -3
// gives -5, as can happen when a drag leaves the view.
int devicePixels(double logical, double pixelRatio) { return static_cast<int>(std::lround(logical * pixelRatio)); }

// The event kinds of one button: down, up, double click.
struct ButtonKinds {
  EventKind down, up, doubleClick;
};

std::optional<ButtonKinds> buttonKinds(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return ButtonKinds{EventKind::LButtonDown, EventKind::LButtonUp, EventKind::LButtonDblClk};
    case Qt::RightButton:
      return ButtonKinds{EventKind::RButtonDown, EventKind::RButtonUp, EventKind::RButtonDblClk};
    case Qt::MiddleButton:
      return ButtonKinds{EventKind::MButtonDown, EventKind::MButtonUp, EventKind::MButtonDblClk};
    default:
      return std::nullopt;
  }
}

}  // namespace

// Each bit is tested on its own, so a left drag with Shift yields both flags; other buttons and
// modifiers such as Alt leave no trace.
int inputFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  int flags = 0;
  if (buttons & Qt::LeftButton) flags |= ih::kLeftButtonFlag;
  if (buttons & Qt::RightButton) flags |= ih::kRightButtonFlag;
  if (buttons & Qt::MiddleButton) flags |= ih::kMiddleButtonFlag;
  if (modifiers & Qt::ShiftModifier) flags |= ih::kShiftFlag;
  if (modifiers & Qt::ControlModifier) flags |= ih::kCtrlFlag;
  return flags;
}

std::optional<ih::InputEvent> translateMouse(const QMouseEvent& event, double pixelRatio) {
  // Qt leaves the released button out of buttons(), so a left release carries no left-button flag
  // although its kind is LButtonUp.
  const int flags = inputFlags(event.buttons(), event.modifiers());
  const int x = devicePixels(event.position().x(), pixelRatio), y = devicePixels(event.position().y(), pixelRatio);
  // Handled before the button lookup: a move reports NoButton, which buttonKinds would reject.
  if (event.type() == QEvent::MouseMove) return ih::mouseEvent(EventKind::MouseMove, flags, x, y);
  const std::optional<ButtonKinds> kinds = buttonKinds(event.button());
  if (!kinds) return std::nullopt;
  switch (event.type()) {
    case QEvent::MouseButtonPress:
      return ih::mouseEvent(kinds->down, flags, x, y);
    case QEvent::MouseButtonRelease:
      return ih::mouseEvent(kinds->up, flags, x, y);
    case QEvent::MouseButtonDblClick:
      return ih::mouseEvent(kinds->doubleClick, flags, x, y);
    default:
      return std::nullopt;
  }
}

std::optional<ih::InputEvent> translateWheel(const QWheelEvent& event, double pixelRatio) {
  // Just the vertical turn counts, in Qt's eighths of a degree, so a typical wheel notch is 120 or
  // -120; purely horizontal scrolling yields nothing.
  const int delta = event.angleDelta().y();
  if (delta == 0) return std::nullopt;
  return ih::wheelEvent(inputFlags(event.buttons(), event.modifiers()), delta,
                        devicePixels(event.position().x(), pixelRatio), devicePixels(event.position().y(), pixelRatio));
}

std::optional<ih::InputEvent> translateKey(const QKeyEvent& event) {
  const int key = virtualKey(event.key());
  if (key == 0) return std::nullopt;
  // Key events do not tell which mouse buttons are held, so those flags stay clear.
  const int flags = inputFlags(Qt::NoButton, event.modifiers()) | (event.isAutoRepeat() ? ih::kKeyRepeatFlag : 0);
  // Every type other than KeyRelease becomes a key-down, so callers should pass key presses and
  // releases alone.
  const EventKind kind = event.type() == QEvent::KeyRelease ? EventKind::KeyUp : EventKind::KeyDown;
  return ih::keyEvent(kind, key, 1, flags);
}

int virtualKey(int qtKey) {
  // Qt's codes for these keys equal the ASCII capitals and digits, which virtual-key codes share:
  // Key_A is 65 with or without Shift.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
  switch (qtKey) {
    case Qt::Key_Shift:
      return ih::kKeyShift;
    case Qt::Key_Control:
      return ih::kKeyCtrl;
    case Qt::Key_Left:
      return ih::kKeyLeft;
    case Qt::Key_Up:
      return ih::kKeyUp;
    case Qt::Key_Right:
      return ih::kKeyRight;
    case Qt::Key_Down:
      return ih::kKeyDown;
    case Qt::Key_Delete:
      return ih::kKeyDelete;
    default:
      return 0;
  }
}

}  // namespace corvane
