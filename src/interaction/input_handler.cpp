/*
 * Supplies the do-nothing defaults that handlers override selectively, and turns an InputEvent
 * record back into the matching virtual call. deliverEvent is the inverse of event_router, which
 * packs those calls into records; together they let a composite handler pass events on without a
 * method for each kind.
 */
#include "interaction/input_handler.h"

namespace corvane::ih {

// A pure virtual destructor still needs a body, because the destructor of every derived class
// calls it.
input_handler::~input_handler() = default;

bool input_handler::OnLButtonDown(int, int, int) { return false; }
bool input_handler::OnLButtonUp(int, int, int) { return false; }
bool input_handler::OnLButtonDblClk(int, int, int) { return false; }
bool input_handler::OnRButtonDown(int, int, int) { return false; }
bool input_handler::OnRButtonUp(int, int, int) { return false; }
bool input_handler::OnRButtonDblClk(int, int, int) { return false; }
bool input_handler::OnMButtonDown(int, int, int) { return false; }
bool input_handler::OnMButtonUp(int, int, int) { return false; }
bool input_handler::OnMButtonDblClk(int, int, int) { return false; }
bool input_handler::OnMouseWheel(int, int, int, int) { return false; }
bool input_handler::OnMouseMove(int, int, int) { return false; }
bool input_handler::OnKeyDown(int, int, int) { return false; }
bool input_handler::OnKeyUp(int, int, int) { return false; }
// Entering and leaving have no EventKind, so deliverEvent never raises them; a handler that wraps
// another must forward them itself.
void input_handler::OnEntering() {}
void input_handler::OnLeaving() {}

bool deliverEvent(input_handler& handler, const InputEvent& e) {
  switch (e.kind) {
    case EventKind::LButtonDown:
      return handler.OnLButtonDown(e.flags, e.x, e.y);
    case EventKind::LButtonUp:
      return handler.OnLButtonUp(e.flags, e.x, e.y);
    case EventKind::LButtonDblClk:
      return handler.OnLButtonDblClk(e.flags, e.x, e.y);
    case EventKind::RButtonDown:
      return handler.OnRButtonDown(e.flags, e.x, e.y);
    case EventKind::RButtonUp:
      return handler.OnRButtonUp(e.flags, e.x, e.y);
    case EventKind::RButtonDblClk:
      return handler.OnRButtonDblClk(e.flags, e.x, e.y);
    case EventKind::MButtonDown:
      return handler.OnMButtonDown(e.flags, e.x, e.y);
    case EventKind::MButtonUp:
      return handler.OnMButtonUp(e.flags, e.x, e.y);
    case EventKind::MButtonDblClk:
      return handler.OnMButtonDblClk(e.flags, e.x, e.y);
    case EventKind::MouseWheel:
      // The wheel alone passes delta, as the second argument.
      return handler.OnMouseWheel(e.flags, e.delta, e.x, e.y);
    case EventKind::MouseMove:
      return handler.OnMouseMove(e.flags, e.x, e.y);
    case EventKind::KeyDown:
      // Key operations take the flags last, unlike the mouse operations, which take them first.
      return handler.OnKeyDown(e.key, e.repeatCount, e.flags);
    case EventKind::KeyUp:
      return handler.OnKeyUp(e.key, e.repeatCount, e.flags);
  }
  // Reached only if kind holds a value outside the enumeration; the event then counts as
  // unhandled.
  return false;
}

}  // namespace corvane::ih
