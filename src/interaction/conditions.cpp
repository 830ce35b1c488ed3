/*
 * Conditions here answer every event with false, so watching a key never keeps the event from
 * others; IsTrue reports what the events since entering have added up to.
 */
#include "interaction/conditions.h"

namespace corvane::ih {

key_down_cdt::key_down_cdt(int key, bool initial) : key_(key), initial_(initial) {}

bool key_down_cdt::OnKeyDown(int key, int, int) {
  // Auto-repeats count too, so a key held since before entering is noticed at its next repeat.
  if (key == key_) down_ = true;
  return false;
}

bool key_down_cdt::OnKeyUp(int key, int, int) {
  if (key == key_) down_ = false;
  return false;
}

void key_down_cdt::OnEntering() { down_ = initial_; }

bool key_down_cdt::IsTrue() { return down_; }

not_cdt::not_cdt(const memory::ref_ptr<condition>& operand) : operand_(operand) {}

void not_cdt::OnEntering() {
  if (operand_) operand_->OnEntering();
}

void not_cdt::OnLeaving() {
  if (operand_) operand_->OnLeaving();
}

bool not_cdt::IsTrue() { return operand_ && !operand_->IsTrue(); }

bool not_cdt::routeEvent(const InputEvent& event) {
  if (operand_ && event.kind != EventKind::MouseWheel) deliverEvent(*operand_, event);
  return false;
}

}  // namespace corvane::ih
