#include <gtest/gtest.h>

#include "interaction/state_machine_handler.h"
#include "recording_handlers.h"

namespace corvane::ih {
namespace {

using memory::ref_ptr;
using testing::flagCondition;
using testing::Log;
using testing::recordingHandler;

// State A leaves for B when K1 is true and for C when K2 is true; B returns to A when K3 is true.
//
//        K1 ---> B --K3--> A
//   A <
//        K2 ---> C
struct ThreeStates {
  Log log;
  bool k1 = false, k2 = false, k3 = false;
  ref_ptr<input_handler> a = recordingHandler("A", log, {EventKind::LButtonDown});
  ref_ptr<input_handler> b = recordingHandler("B", log, {EventKind::MouseMove});
  ref_ptr<input_handler> c = recordingHandler("C", log);
  state_machine_ih machine;

  ThreeStates() {
    machine.AddTransition(a, flagCondition("K1", log, k1), b);
    machine.AddTransition(a, flagCondition("K2", log, k2), c);
    machine.AddTransition(b, flagCondition("K3", log, k3), a);
  }
};

TEST(StateMachine, SetStateRunsTheEnteringStepOfTheState) {
  ThreeStates s;
  s.machine.SetState(s.a);
  EXPECT_EQ(s.log, (Log{"A.OnEntering", "K1.OnEntering", "K2.OnEntering"}));
  EXPECT_EQ(s.machine.currentState(), s.a);
}

TEST(StateMachine, WithoutSwitchEveryConditionSeesTheEventBeforeTheState) {
  ThreeStates s;
  s.machine.SetState(s.a);
  s.log.clear();
  EXPECT_FALSE(s.machine.OnMouseMove(0, 5, 6));
  EXPECT_TRUE(s.machine.OnLButtonDown(1, 5, 6));  // the state's answer
  EXPECT_EQ(s.log,
            (Log{"K1.MouseMove", "K2.MouseMove", "A.MouseMove", "K1.LButtonDown", "K2.LButtonDown", "A.LButtonDown"}));
}

TEST(StateMachine, TheEventThatSwitchesIsHandledByTheNewState) {
  ThreeStates s;
  s.machine.SetState(s.a);
  s.log.clear();
  s.k1 = s.k2 = true;  // the first transition in the list wins
  EXPECT_TRUE(s.machine.OnMouseMove(0, 5, 6));
  EXPECT_EQ(s.machine.currentState(), s.b);
  // K2 comes after the satisfied K1 and does not see the event.
  EXPECT_EQ(s.log, (Log{"K1.MouseMove", "A.OnLeaving", "K1.OnLeaving", "K2.OnLeaving", "B.OnEntering", "K3.OnEntering",
                        "B.MouseMove"}));
}

TEST(StateMachine, ConditionsAreOnlyEvaluatedWhenAnEventArrives) {
  ThreeStates s;
  s.machine.SetState(s.a);
  s.k2 = true;
  EXPECT_EQ(s.machine.currentState(), s.a);
  s.machine.OnKeyUp(kKeyShift, 1, 0);
  EXPECT_EQ(s.machine.currentState(), s.c);
  // C has no way out: it stays whatever the flags say.
  s.k1 = s.k3 = true;
  s.machine.OnMouseMove(0, 0, 0);
  EXPECT_EQ(s.machine.currentState(), s.c);
}

TEST(StateMachine, EnteringAndLeavingTheMachineReachOnlyTheCurrentState) {
  ThreeStates s;
  s.machine.SetState(s.a);
  s.log.clear();
  s.machine.OnLeaving();
  s.machine.OnEntering();
  EXPECT_EQ(s.log, (Log{"A.OnLeaving", "A.OnEntering"}));
}

TEST(StateMachine, ASelfTransitionLeavesAndReentersTheState) {
  Log log;
  bool always = true;
  const auto a = recordingHandler("A", log);
  state_machine_ih machine;
  machine.AddTransition(a, flagCondition("K", log, always), a);
  machine.SetState(a);
  log.clear();
  machine.OnRButtonUp(2, 1, 1);
  EXPECT_EQ(log, (Log{"K.RButtonUp", "A.OnLeaving", "K.OnLeaving", "A.OnEntering", "K.OnEntering", "A.RButtonUp"}));
}

TEST(StateMachine, TransitionsKeepTheOrderTheyWereAddedIn) {
  ThreeStates s;
  const auto& fromA = s.machine.transitions().at(s.a);
  ASSERT_EQ(fromA.size(), 2u);
  EXPECT_EQ(fromA[0].target, s.b);
  EXPECT_EQ(fromA[1].target, s.c);
  EXPECT_EQ(s.machine.transitions().count(s.c), 0u);
}

// A machine used before SetState, or given empty handles, must not dereference them.
TEST(StateMachine, WithoutAStateEventsAreUnhandledAndNothingRuns) {
  Log log;
  bool always = true;
  const auto a = recordingHandler("A", log);
  state_machine_ih machine;
  machine.AddTransition(a, ref_ptr<condition>(), a);
  machine.AddTransition(ref_ptr<input_handler>(), flagCondition("K", log, always), a);
  machine.AddTransition(a, flagCondition("K", log, always), ref_ptr<input_handler>());
  EXPECT_TRUE(machine.transitions().empty());

  EXPECT_FALSE(machine.OnLButtonDown(1, 0, 0));
  EXPECT_FALSE(machine.OnKeyDown(kKeyCtrl, 1, 0));
  machine.OnEntering();
  machine.OnLeaving();
  machine.SetState(ref_ptr<input_handler>());
  EXPECT_FALSE(machine.OnMouseWheel(0, kWheelNotch, 0, 0));
  EXPECT_TRUE(log.empty());

  machine.SetState(a);
  EXPECT_FALSE(machine.OnMouseMove(0, 0, 0));
  EXPECT_EQ(log, (Log{"A.OnEntering", "A.MouseMove"}));
}

}  // namespace
}  // namespace corvane::ih
