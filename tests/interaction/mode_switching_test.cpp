// The view's kind of handler tree, built from stand-in modes: a root sequence offers every event
// to a state machine and then to a camera handler. From the idle state, Ctrl enters sketching,
// Shift fold-line drawing, the sew flag sewing and the edit flag sketch editing; each mode goes
// back to idle only.
//
//              Ctrl down              Shift down
//   sketch <--------------- idle ---------------> fold
//          --------------->  |  <---------------
//              Ctrl up       |        Shift up
//                   sew on / | \ edit on
//                    sew <---+---> edit
//                (back when the flag is off)

#include <gtest/gtest.h>

#include <variant>

#include "interaction/conditions.h"
#include "interaction/sequence_handler.h"
#include "interaction/state_machine_handler.h"
#include "recording_handlers.h"

namespace corvane::ih {
namespace {

using memory::ref_ptr;
using testing::flagCondition;
using testing::Log;
using testing::recordingHandler;

// A complete tree with its logs and flags, built anew for each scenario. The handlers keep
// references to the logs and the flag conditions to the two flags, so these members are declared
// first and outlive what refers to them. A copy of the struct would still write to and read from
// the original.
struct ModeTree {
  Log log;           // the handlers' calls
  Log conditionLog;  // the flag conditions' calls, kept apart
  bool sewModeOn = false;
  bool editModel = false;
  ref_ptr<input_handler> idle = recordingHandler("idle", log);
  // Mouse moves and keys are not in this set, so they are logged here and then passed on to the
  // camera.
  ref_ptr<input_handler> sketch =
      recordingHandler("sketch", log, {EventKind::LButtonDown, EventKind::LButtonUp, EventKind::RButtonDown});
  ref_ptr<input_handler> fold = recordingHandler("fold", log, {EventKind::LButtonDown, EventKind::MouseMove});
  ref_ptr<input_handler> sew = recordingHandler("sew", log, {EventKind::RButtonDown});
  ref_ptr<input_handler> edit = recordingHandler("edit", log);
  ref_ptr<input_handler> camera =
      recordingHandler("camera", log,
                       {EventKind::LButtonDown, EventKind::LButtonUp, EventKind::RButtonDown, EventKind::RButtonUp,
                        EventKind::MouseWheel, EventKind::MouseMove, EventKind::KeyDown});
  ref_ptr<state_machine_ih> machine{new state_machine_ih()};
  sequence_ih root;

  // The order of the AddTransition calls is the priority of the ways out of idle: Ctrl, Shift,
  // sew, edit. Moving a line changes which mode wins when several conditions hold at the same
  // event.
  ModeTree() {
    const auto keyDown = [](int key, bool initial) { return ref_ptr<condition>(new key_down_cdt(key, initial)); };
    const auto negation = [](const ref_ptr<condition>& c) { return ref_ptr<condition>(new not_cdt(c)); };
    machine->AddTransition(idle, keyDown(kKeyCtrl, false), sketch);
    // The Ctrl key-down that enters sketch mode comes before this condition starts to watch, so it
    // has to begin as "down". Beginning as "up", its negation would hold at the next event and end
    // the mode while the key is still held.
    machine->AddTransition(sketch, negation(keyDown(kKeyCtrl, true)), idle);
    machine->AddTransition(idle, keyDown(kKeyShift, false), fold);
    machine->AddTransition(fold, negation(keyDown(kKeyShift, true)), idle);
    machine->AddTransition(idle, flagCondition("sewOn", conditionLog, sewModeOn), sew);
    // A separate condition object reads the same flag here. It writes under the same name as the
    // one in idle, so log entries tell the flag and the call but not the transition.
    machine->AddTransition(sew, negation(flagCondition("sewOn", conditionLog, sewModeOn)), idle);
    machine->AddTransition(idle, flagCondition("editOn", conditionLog, editModel), edit);
    machine->AddTransition(edit, negation(flagCondition("editOn", conditionLog, editModel)), idle);
    machine->SetState(idle);
    // The machine comes first so that the current mode can take an event before the camera sees
    // it.
    root.Append(machine);
    root.Append(camera);
  }

  // Compares handles, so it finds the very object the machine holds. The answer is "?" when the
  // current state is none of the five.
  std::string state() const {
    const auto& current = machine->currentState();
    for (const auto& [name, handler] : {std::pair{"idle", idle}, std::pair{"sketch", sketch}, std::pair{"fold", fold},
                                        std::pair{"sew", sew}, std::pair{"edit", edit}}) {
      if (current == handler) return name;
    }
    return "?";
  }
};

// One step of a scenario: an event for the root, or a flag switched elsewhere (a menu command).
struct SetSew {
  bool on;
};
struct SetEdit {
  bool on;
};
// After a flag step the expected state is still the old one, because the machine looks at flags
// only when an event arrives.
struct Step {
  std::variant<InputEvent, SetSew, SetEdit> action;
  const char* stateAfter;
};

InputEvent press(int key) { return keyEvent(EventKind::KeyDown, key); }
InputEvent repeat(int key) { return keyEvent(EventKind::KeyDown, key, 1, kKeyRepeatFlag); }
InputEvent release(int key) { return keyEvent(EventKind::KeyUp, key); }
InputEvent move() { return mouseEvent(EventKind::MouseMove, 0, 40, 30); }
InputEvent wheel() { return wheelEvent(0, -kWheelNotch, 40, 30); }
InputEvent click() { return mouseEvent(EventKind::LButtonDown, kLeftButtonFlag, 40, 30); }

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

TEST(ModeSwitching, ScenariosEndInTheExpectedModes) {
  // With both flags set, the first move enters sew because its transition was added before edit's.
  // Once sew is off, the next move gets only as far as idle, and the one after it reaches edit: an
  // event makes one transition at most. The Shift repeat that enters fold shows that a key-down
  // counts even when it carries the repeat flag.
  const Scenario scenarios[] = {
      {"Ctrl held with auto-repeat keeps sketch mode until its key-up",
       {{press(kKeyCtrl), "sketch"},
        {repeat(kKeyCtrl), "sketch"},
        {repeat(kKeyCtrl), "sketch"},
        {move(), "sketch"},
        {wheel(), "sketch"},
        {release(kKeyCtrl), "idle"},
        {move(), "idle"}}},
      {"Shift enters and leaves fold-line mode",
       {{press(kKeyShift), "fold"}, {click(), "fold"}, {release(kKeyShift), "idle"}}},
      {"Ctrl then Shift: Ctrl decides, Shift counts only when it goes down again in idle",
       {{press(kKeyCtrl), "sketch"},
        {press(kKeyShift), "sketch"},
        {release(kKeyCtrl), "idle"},
        {move(), "idle"},
        {repeat(kKeyShift), "fold"},
        {release(kKeyShift), "idle"}}},
      {"Shift then Ctrl: holding Ctrl in fold-line mode does not enter sketch mode",
       {{press(kKeyShift), "fold"},
        {press(kKeyCtrl), "fold"},
        {repeat(kKeyCtrl), "fold"},
        {release(kKeyShift), "idle"},
        {move(), "idle"},
        {release(kKeyCtrl), "idle"}}},
      {"a lost key-up keeps sketch mode until the next key-up of Ctrl",
       {{press(kKeyCtrl), "sketch"}, {release(kKeyShift), "sketch"}, {release(kKeyCtrl), "idle"}}},
      {"the sew flag takes effect at the next event, not at once",
       {{SetSew{true}, "idle"},
        {move(), "sew"},
        {press(kKeyCtrl), "sew"},
        {SetSew{false}, "sew"},
        {release(kKeyCtrl), "idle"}}},
      {"sew beats edit; edit follows one event after the return to idle",
       {{SetSew{true}, "idle"},
        {SetEdit{true}, "idle"},
        {move(), "sew"},
        {move(), "sew"},
        {SetSew{false}, "sew"},
        {move(), "idle"},
        {move(), "edit"},
        {press(kKeyCtrl), "edit"},
        {SetEdit{false}, "edit"},
        {wheel(), "idle"}}},
      {"Ctrl wins over a mode flag set in the same idle state",
       {{SetSew{true}, "idle"}, {press(kKeyCtrl), "sketch"}, {release(kKeyCtrl), "idle"}, {move(), "sew"}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    ModeTree tree;
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const Step& step = scenario.steps[i];
      // A step holds one of the three alternatives, so just one of these lines acts.
      if (const auto* event = std::get_if<InputEvent>(&step.action)) deliverEvent(tree.root, *event);
      if (const auto* sew = std::get_if<SetSew>(&step.action)) tree.sewModeOn = sew->on;
      if (const auto* edit = std::get_if<SetEdit>(&step.action)) tree.editModel = edit->on;
      // A failed ASSERT leaves the whole test, so later scenarios do not run; the two traces name
      // the scenario and the step.
      ASSERT_EQ(tree.state(), step.stateAfter);
    }
  }
}

TEST(ModeSwitching, CtrlEntersSketchModeBeforeTheSameKeyDownReachesIt) {
  ModeTree tree;
  // Clears what building the tree may have logged, so that the comparison starts with the
  // key-down.
  tree.log.clear();
  EXPECT_TRUE(tree.root.OnKeyDown(kKeyCtrl, 1, 0));
  // The sketch mode answers false to keys, so the camera receives the key-down too.
  EXPECT_EQ(tree.log, (Log{"idle.OnLeaving", "sketch.OnEntering", "sketch.KeyDown:17", "camera.KeyDown:17"}));

  tree.log.clear();
  tree.root.OnKeyUp(kKeyCtrl, 1, 0);
  // The transition comes first here too: the key-up that ends sketch mode is delivered to idle,
  // not to sketch.
  EXPECT_EQ(tree.log, (Log{"sketch.OnLeaving", "idle.OnEntering", "idle.KeyUp:17", "camera.KeyUp:17"}));
}

TEST(ModeSwitching, TheCameraReceivesExactlyWhatTheModeLeavesUnhandled) {
  ModeTree tree;
  tree.root.OnKeyDown(kKeyCtrl, 1, 0);
  tree.log.clear();
  // Sketch handles the press, so no camera entry follows it in the log, while the move goes on to
  // the camera.
  EXPECT_TRUE(tree.root.OnLButtonDown(kLeftButtonFlag | kCtrlFlag, 10, 10));
  EXPECT_TRUE(tree.root.OnMouseMove(kLeftButtonFlag | kCtrlFlag, 12, 10));
  // False because neither handler takes key-ups. The Shift key-up does not end sketch mode either,
  // since its exit watches Ctrl.
  EXPECT_FALSE(tree.root.OnKeyUp(kKeyShift, 1, 0));
  EXPECT_EQ(tree.log,
            (Log{"sketch.LButtonDown", "sketch.MouseMove", "camera.MouseMove", "sketch.KeyUp:16", "camera.KeyUp:16"}));

  // In idle every event falls through to the camera.
  tree.root.OnKeyUp(kKeyCtrl, 1, 0);
  tree.log.clear();
  EXPECT_TRUE(tree.root.OnLButtonDown(kLeftButtonFlag, 10, 10));
  EXPECT_EQ(tree.log, (Log{"idle.LButtonDown", "camera.LButtonDown"}));
}

TEST(ModeSwitching, FlagConditionsSeeOnlyTheEventsThatReachThemInIdle) {
  ModeTree tree;
  tree.conditionLog.clear();
  tree.root.OnMouseMove(0, 1, 1);
  // Both of idle's flag conditions see the move, in table order, as neither is true. The
  // conditions that guard the exits of sew and edit stay silent while those modes are not current.
  EXPECT_EQ(tree.conditionLog, (Log{"sewOn.MouseMove", "editOn.MouseMove"}));

  // The Ctrl transition comes first and fires: the flags are only told that idle is left.
  tree.conditionLog.clear();
  tree.root.OnKeyDown(kKeyCtrl, 1, 0);
  EXPECT_EQ(tree.conditionLog, (Log{"sewOn.OnLeaving", "editOn.OnLeaving"}));

  tree.conditionLog.clear();
  tree.root.OnMouseMove(0, 2, 2);
  tree.root.OnKeyUp(kKeyCtrl, 1, 0);
  // The move in sketch mode reaches no flag condition. The key-up enters idle, and idle's
  // conditions are told of the entry but do not get the key-up itself, so a flag that is already
  // set has to wait for the next event.
  EXPECT_EQ(tree.conditionLog, (Log{"sewOn.OnEntering", "editOn.OnEntering"}));
}

}  // namespace
}  // namespace corvane::ih
