/*
 * Moves between states by pairing leave and enter, each of which tells the state first and then
 * the conditions on its outgoing transitions. Because handles compare by object address, any
 * handle to a state finds its transitions in table_.
 */
#include "interaction/state_machine_handler.h"

namespace corvane::ih {

void state_machine_ih::AddTransition(const memory::ref_ptr<input_handler>& from, const memory::ref_ptr<condition>& when,
                                     const memory::ref_ptr<input_handler>& to) {
  if (!from || !when || !to) return;
  table_[from].push_back({when, to});
}

void state_machine_ih::SetState(const memory::ref_ptr<input_handler>& state) {
  current_ = state;
  if (current_) enter(current_);
}

void state_machine_ih::OnEntering() {
  if (current_) current_->OnEntering();
}

void state_machine_ih::OnLeaving() {
  if (current_) current_->OnLeaving();
}

void state_machine_ih::enter(const memory::ref_ptr<input_handler>& state) {
  state->OnEntering();
  // Looking up a state without transitions adds an empty list, so final states need no special
  // case.
  for (const Transition& transition : table_[state]) transition.condition->OnEntering();
}

void state_machine_ih::leave(const memory::ref_ptr<input_handler>& state) {
  state->OnLeaving();
  for (const Transition& transition : table_[state]) transition.condition->OnLeaving();
}

bool state_machine_ih::routeEvent(const InputEvent& event) {
  if (!current_) return false;
  // Held by value: the switch below re-binds current_ while this state's list is still in use.
  const memory::ref_ptr<input_handler> state = current_;
  for (const Transition& transition : table_[state]) {
    deliverEvent(*transition.condition, event);
    // The condition's answer to the event is ignored; IsTrue alone decides.
    if (transition.condition->IsTrue()) {
      leave(state);
      current_ = transition.target;
      enter(current_);
      // At most one switch per event: the new state's conditions first see the next one.
      break;
    }
  }
  return deliverEvent(*current_, event);
}

}  // namespace corvane::ih
