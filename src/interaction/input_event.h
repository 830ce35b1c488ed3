#pragma once
// Mouse and keyboard events of the view as plain integers, independent of any windowing system.
// The view translates its toolkit's events into these; handlers receive them as the arguments of
// their operations, or as one InputEvent record through deliverEvent (input_handler.h).

namespace corvane::ih {

// Button and modifier bits of a mouse event's flags (key events use the modifier bits too).
inline constexpr int kLeftButtonFlag = 1;
inline constexpr int kRightButtonFlag = 2;
inline constexpr int kShiftFlag = 4;
inline constexpr int kCtrlFlag = 8;
inline constexpr int kMiddleButtonFlag = 16;
// Key-event flag: the key was already down before this key-down (an auto-repeat).
inline constexpr int kKeyRepeatFlag = 1 << 14;

// Virtual-key codes; letter keys are their upper-case character codes ('A' = 65 ... 'Z' = 90).
inline constexpr int kKeyShift = 16;
inline constexpr int kKeyCtrl = 17;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyDelete = 46;
constexpr int letterKey(char upperCaseLetter) { return static_cast<int>(upperCaseLetter); }

// Wheel amount of one notch; positive turns away from the user.
inline constexpr int kWheelNotch = 120;

// The thirteen events, in the order of the handlers' operations.
enum class EventKind {
  LButtonDown,
  LButtonUp,
  LButtonDblClk,
  RButtonDown,
  RButtonUp,
  RButtonDblClk,
  MButtonDown,
  MButtonUp,
  MButtonDblClk,
  MouseWheel,
  MouseMove,
  KeyDown,
  KeyUp,
};

// One event. Mouse events use flags, x, y (view pixels, origin top-left, y downwards) and, for
// the wheel, delta (signed 16-bit amount); key events use key, repeatCount and flags.
struct InputEvent {
  EventKind kind = EventKind::MouseMove;
  int flags = 0;
  int x = 0;
  int y = 0;
  int delta = 0;
  int key = 0;
  int repeatCount = 0;
};

constexpr InputEvent mouseEvent(EventKind kind, int flags, int x, int y) {
  return {.kind = kind, .flags = flags, .x = x, .y = y};
}

constexpr InputEvent wheelEvent(int flags, int delta, int x, int y) {
  return {.kind = EventKind::MouseWheel, .flags = flags, .x = x, .y = y, .delta = delta};
}

constexpr InputEvent keyEvent(EventKind kind, int key, int repeatCount = 1, int flags = 0) {
  return {.kind = kind, .flags = flags, .key = key, .repeatCount = repeatCount};
}

constexpr bool isKeyEvent(EventKind kind) { return kind == EventKind::KeyDown || kind == EventKind::KeyUp; }

}  // namespace corvane::ih
