#pragma once
// Base of every input handler and condition. A handler has one operation per kind of view event;
// an event operation returns true when it has handled the event, which is then offered to no one
// else. The base operations handle nothing and do nothing.

#include "interaction/input_event.h"

namespace corvane::ih {

class input_handler {
 public:
  virtual ~input_handler() = 0;

  // Mouse buttons: flags (button and modifier bits of input_event.h) and the pointer in view pixels.
  virtual bool OnLButtonDown(int flags, int x, int y);
  virtual bool OnLButtonUp(int flags, int x, int y);
  virtual bool OnLButtonDblClk(int flags, int x, int y);
  virtual bool OnRButtonDown(int flags, int x, int y);
  virtual bool OnRButtonUp(int flags, int x, int y);
  virtual bool OnRButtonDblClk(int flags, int x, int y);
  virtual bool OnMButtonDown(int flags, int x, int y);
  virtual bool OnMButtonUp(int flags, int x, int y);
  virtual bool OnMButtonDblClk(int flags, int x, int y);
  // delta: signed wheel amount, one notch = 120, positive away from the user.
  virtual bool OnMouseWheel(int flags, int delta, int x, int y);
  virtual bool OnMouseMove(int flags, int x, int y);
  // key: virtual-key code; key-downs repeat while the key is held.
  virtual bool OnKeyDown(int key, int repeatCount, int flags);
  virtual bool OnKeyUp(int key, int repeatCount, int flags);

  // The handler becomes active / stops being active.
  virtual void OnEntering();
  virtual void OnLeaving();
};

// Receives the same events as a handler, to track whatever it decides on, and is asked IsTrue.
class condition : public input_handler {
 public:
  virtual bool IsTrue() = 0;
};

// Calls the operation of `handler` that `event` raises and returns its answer.
bool deliverEvent(input_handler& handler, const InputEvent& event);

}  // namespace corvane::ih
