#pragma once
// Conditions of the state machine's transitions that track keys or combine other conditions.

#include "interaction/event_router.h"
#include "interaction/ref_ptr.h"

namespace corvane::ih {

// True while the key with the given code is down. Entering resets it to `initial`:
// key_down_cdt(key, false) on the way out of an idle state fires when the key goes down;
// not_cdt(key_down_cdt(key, true)) on the way back assumes the key is still held when its state is
// entered and fires when the key is released.
class key_down_cdt : public condition {
 public:
  key_down_cdt(int key, bool initial);

  bool OnKeyDown(int key, int repeatCount, int flags) override;
  bool OnKeyUp(int key, int repeatCount, int flags) override;
  void OnEntering() override;
  bool IsTrue() override;

 private:
  int key_;
  bool initial_;
  // Up until the first entering step, so that an unentered condition never claims a held key.
  bool down_ = false;
};

// The negation of its operand. Every event but the wheel is passed on to the operand; entering
// and leaving are too. Without an operand it is never true.
class not_cdt : public event_router<condition> {
 public:
  explicit not_cdt(const memory::ref_ptr<condition>& operand);

  void OnEntering() override;
  void OnLeaving() override;
  bool IsTrue() override;

 protected:
  // Always false: the operand's answer is not the negation's.
  bool routeEvent(const InputEvent& event) override;

 private:
  memory::ref_ptr<condition> operand_;
};

}  // namespace corvane::ih
