#pragma once
// For handlers that treat every event alike (sequences, state machines, condition combinators):
// the thirteen event operations are packed into one InputEvent and handed to routeEvent.

#include "interaction/input_handler.h"

namespace corvane::ih {

template <typename Base>
class event_router : public Base {
 public:
  bool OnLButtonDown(int flags, int x, int y) override { return route(EventKind::LButtonDown, flags, x, y); }
  bool OnLButtonUp(int flags, int x, int y) override { return route(EventKind::LButtonUp, flags, x, y); }
  bool OnLButtonDblClk(int flags, int x, int y) override { return route(EventKind::LButtonDblClk, flags, x, y); }
  bool OnRButtonDown(int flags, int x, int y) override { return route(EventKind::RButtonDown, flags, x, y); }
  bool OnRButtonUp(int flags, int x, int y) override { return route(EventKind::RButtonUp, flags, x, y); }
  bool OnRButtonDblClk(int flags, int x, int y) override { return route(EventKind::RButtonDblClk, flags, x, y); }
  bool OnMButtonDown(int flags, int x, int y) override { return route(EventKind::MButtonDown, flags, x, y); }
  bool OnMButtonUp(int flags, int x, int y) override { return route(EventKind::MButtonUp, flags, x, y); }
  bool OnMButtonDblClk(int flags, int x, int y) override { return route(EventKind::MButtonDblClk, flags, x, y); }
  bool OnMouseWheel(int flags, int delta, int x, int y) override { return routeEvent(wheelEvent(flags, delta, x, y)); }
  bool OnMouseMove(int flags, int x, int y) override { return route(EventKind::MouseMove, flags, x, y); }
  bool OnKeyDown(int key, int repeatCount, int flags) override {
    return routeEvent(keyEvent(EventKind::KeyDown, key, repeatCount, flags));
  }
  bool OnKeyUp(int key, int repeatCount, int flags) override {
    return routeEvent(keyEvent(EventKind::KeyUp, key, repeatCount, flags));
  }

 protected:
  // Handles one event; the answer is that of the event operation.
  virtual bool routeEvent(const InputEvent& event) = 0;

 private:
  bool route(EventKind kind, int flags, int x, int y) { return routeEvent(mouseEvent(kind, flags, x, y)); }
};

}  // namespace corvane::ih
