/*
 * Feeds events by hand to the key-held condition and to its negation, and reads IsTrue after them.
 * OnEntering comes first because it sets the starting state; events then change that state, and
 * OnLeaving keeps it. The handlers checked here return false, so a condition watches input without
 * consuming it. The negation runs over a logging operand, over a real key condition and over none
 * at all.
 */
#include "interaction/conditions.h"

#include <gtest/gtest.h>

#include "recording_handlers.h"

namespace corvane::ih {
namespace {

using memory::ref_ptr;
using testing::Log;

TEST(KeyDownCondition, TracksItsKeyAndResetsOnEntering) {
  struct Step {
    InputEvent event;
    bool downAfter;
  };
  struct Case {
    const char* name;
    bool initial;
    std::vector<Step> steps;
  };
  const InputEvent ctrlDown = keyEvent(EventKind::KeyDown, kKeyCtrl);
  const InputEvent ctrlRepeat = keyEvent(EventKind::KeyDown, kKeyCtrl, 1, kKeyRepeatFlag);
  const InputEvent ctrlUp = keyEvent(EventKind::KeyUp, kKeyCtrl);
  const InputEvent shiftDown = keyEvent(EventKind::KeyDown, kKeyShift);
  const InputEvent shiftUp = keyEvent(EventKind::KeyUp, kKeyShift);
  const InputEvent ctrlClick = mouseEvent(EventKind::LButtonDown, kLeftButtonFlag | kCtrlFlag, 1, 1);
  // An auto-repeat counts as a press: in the second case it turns the condition true again after
  // the release has cleared it.
  const Case cases[] = {
      {"fires when the key goes down", false, {{shiftDown, false}, {ctrlDown, true}, {ctrlRepeat, true}}},
      {"assumes the key held and clears on its release", true, {{shiftUp, true}, {ctrlUp, false}, {ctrlRepeat, true}}},
      {"mouse modifier bits are not key presses", false, {{ctrlClick, false}, {ctrlUp, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    key_down_cdt condition(kKeyCtrl, c.initial);
    condition.OnEntering();
    EXPECT_EQ(condition.IsTrue(), c.initial);
    for (const Step& step : c.steps) {
      EXPECT_FALSE(deliverEvent(condition, step.event));
      EXPECT_EQ(condition.IsTrue(), step.downAfter);
    }
    condition.OnLeaving();  // changes nothing
    EXPECT_EQ(condition.IsTrue(), c.steps.back().downAfter);
    // The first case ends with the key down, so entering again has to bring it back to false;
    // nothing may carry over from the previous visit.
    condition.OnEntering();
    EXPECT_EQ(condition.IsTrue(), c.initial);
  }
}

TEST(KeyDownCondition, IsUpBeforeItsFirstEntering) {
  key_down_cdt held(kKeyShift, true);
  EXPECT_FALSE(held.IsTrue());
  held.OnKeyDown(kKeyShift, 1, 0);
  EXPECT_TRUE(held.IsTrue());
}

TEST(NotCondition, NegatesAndPassesOnEverythingButTheWheel) {
  Log log;
  bool operandTrue = false;
  not_cdt negation(ref_ptr<condition>(new testing::FlagCondition("operand", log, operandTrue)));
  EXPECT_TRUE(negation.IsTrue());
  operandTrue = true;
  EXPECT_FALSE(negation.IsTrue());

  for (int kind = 0; kind <= static_cast<int>(EventKind::KeyUp); ++kind) {
    // Only the kind is set, so the 0 logged after KeyDown and KeyUp comes from the event's
    // defaults.
    InputEvent event;
    event.kind = static_cast<EventKind>(kind);
    EXPECT_FALSE(deliverEvent(negation, event));
  }
  negation.OnEntering();
  negation.OnLeaving();
  const Log expected{"operand.LButtonDown",   "operand.LButtonUp",     "operand.LButtonDblClk", "operand.RButtonDown",
                     "operand.RButtonUp",     "operand.RButtonDblClk", "operand.MButtonDown",   "operand.MButtonUp",
                     "operand.MButtonDblClk", "operand.MouseMove",     "operand.KeyDown:0",     "operand.KeyUp:0",
                     "operand.OnEntering",    "operand.OnLeaving"};
  EXPECT_EQ(log, expected);
}

TEST(NotCondition, OfAHeldKeyFiresOnItsRelease) {
  not_cdt released(ref_ptr<condition>(new key_down_cdt(kKeyCtrl, true)));
  // Entering has to reach the key condition inside: until then it reads as up, and its negation
  // would be true at once.
  released.OnEntering();
  EXPECT_FALSE(released.IsTrue());
  released.OnKeyDown(kKeyCtrl, 1, kKeyRepeatFlag);
  EXPECT_FALSE(released.IsTrue());
  released.OnKeyUp(kKeyCtrl, 1, 0);
  EXPECT_TRUE(released.IsTrue());
}

// A null operand gives false, not the negation of false, and entering, key events and leaving must
// all cope with it.
TEST(NotCondition, WithoutAnOperandIsNeverTrue) {
  not_cdt empty{ref_ptr<condition>()};
  empty.OnEntering();
  EXPECT_FALSE(empty.OnKeyDown(kKeyCtrl, 1, 0));
  EXPECT_FALSE(empty.IsTrue());
  empty.OnLeaving();
}

}  // namespace
}  // namespace corvane::ih
