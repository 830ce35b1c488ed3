#pragma once
// A handler with exactly one active state (itself a handler). Each state has an ordered list of
// outgoing transitions, each a condition and a target state. An arriving event is shown to the
// current state's conditions in order; the first that is then true switches the machine to its
// target (the conditions after it do not see the event), and the event goes to the state that
// is current afterwards. So the event that causes a switch is already handled by the new state.

#include <map>
#include <vector>

#include "interaction/event_router.h"
#include "interaction/ref_ptr.h"

namespace corvane::ih {

class state_machine_ih : public event_router<input_handler> {
 public:
  struct Transition {
    memory::ref_ptr<ih::condition> condition;
    memory::ref_ptr<input_handler> target;
  };
  using TransitionTable = std::map<memory::ref_ptr<input_handler>, std::vector<Transition>>;

  // Appends {when, to} to the end of the transitions of `from`. A transition with an empty
  // handle among the three could never be taken safely and is not added.
  void AddTransition(const memory::ref_ptr<input_handler>& from, const memory::ref_ptr<condition>& when,
                     const memory::ref_ptr<input_handler>& to);

  // Makes `state` current and runs its entering step: the state's OnEntering, then that of each
  // of its conditions in order (which resets them). Call once, after all transitions are added.
  // An empty handle leaves the machine without a state.
  void SetState(const memory::ref_ptr<input_handler>& state);

  const memory::ref_ptr<input_handler>& currentState() const { return current_; }
  const TransitionTable& transitions() const { return table_; }

  // Forwarded to the current state only; the conditions are not told.
  void OnEntering() override;
  void OnLeaving() override;

 protected:
  // Without a current state every event is answered false.
  bool routeEvent(const InputEvent& event) override;

 private:
  void enter(const memory::ref_ptr<input_handler>& state);
  void leave(const memory::ref_ptr<input_handler>& state);

  TransitionTable table_;
  memory::ref_ptr<input_handler> current_;
};

}  // namespace corvane::ih
