/*
 * Checks how sequence_ih passes calls on to its children. An event goes to them in the order they
 * were appended until one answers true, and that answer becomes the result; if none does, the
 * result is false. Entering and leaving have no answer and reach all children. One test uses a
 * child that writes down its arguments, the others use recording handlers that share a log, so the
 * order of calls can be compared as a whole.
 */
#include "interaction/sequence_handler.h"

#include <gtest/gtest.h>

#include "recording_handlers.h"

namespace corvane::ih {
namespace {

using memory::ref_ptr;
using testing::Log;
using testing::recordingHandler;

// Writes each operation with its arguments, to check that an event arrives at the right
// operation with its arguments in the right places.
class ArgumentLog : public input_handler {
 public:
  // Keeps a reference, so the string must outlive the handler.
  explicit ArgumentLog(std::string& last) : last_(last) {}
  bool OnLButtonDown(int f, int x, int y) override { return mouse("OnLButtonDown", f, x, y); }
  bool OnLButtonUp(int f, int x, int y) override { return mouse("OnLButtonUp", f, x, y); }
  bool OnLButtonDblClk(int f, int x, int y) override { return mouse("OnLButtonDblClk", f, x, y); }
  bool OnRButtonDown(int f, int x, int y) override { return mouse("OnRButtonDown", f, x, y); }
  bool OnRButtonUp(int f, int x, int y) override { return mouse("OnRButtonUp", f, x, y); }
  bool OnRButtonDblClk(int f, int x, int y) override { return mouse("OnRButtonDblClk", f, x, y); }
  bool OnMButtonDown(int f, int x, int y) override { return mouse("OnMButtonDown", f, x, y); }
  bool OnMButtonUp(int f, int x, int y) override { return mouse("OnMButtonUp", f, x, y); }
  bool OnMButtonDblClk(int f, int x, int y) override { return mouse("OnMButtonDblClk", f, x, y); }
  // The wheel has a fourth argument, delta, between the flags and the position, so it cannot go
  // through mouse().
  bool OnMouseWheel(int f, int delta, int x, int y) override { return write("OnMouseWheel", {f, delta, x, y}); }
  bool OnMouseMove(int f, int x, int y) override { return mouse("OnMouseMove", f, x, y); }
  bool OnKeyDown(int key, int repeat, int f) override { return write("OnKeyDown", {key, repeat, f}); }
  bool OnKeyUp(int key, int repeat, int f) override { return write("OnKeyUp", {key, repeat, f}); }

 private:
  bool mouse(const char* name, int f, int x, int y) { return write(name, {f, x, y}); }
  bool write(const char* name, std::initializer_list<int> args) {
    // Overwrites the previous text, so only the last call is kept. An event that reached two
    // operations would show the second one only.
    last_ = name;
    for (int a : args) last_ += " " + std::to_string(a);
    // Handles everything, so a true result from the sequence means that the event got through to
    // this child.
    return true;
  }
  std::string& last_;
};

TEST(SequenceHandler, EveryEventReachesItsOperationWithItsArguments) {
  struct Case {
    InputEvent event;
    const char* expected;
  };
  // The values within a case mostly differ, so that swapped arguments change the text: a press
  // with flags 9 at (3, 4) must read "9 3 4". Two wheel notches backwards give a delta of -240,
  // and the negative x checks that the sign survives.
  const Case cases[] = {
      {mouseEvent(EventKind::LButtonDown, 9, 3, 4), "OnLButtonDown 9 3 4"},
      {mouseEvent(EventKind::LButtonUp, 8, 3, 4), "OnLButtonUp 8 3 4"},
      {mouseEvent(EventKind::LButtonDblClk, 1, -3, 4), "OnLButtonDblClk 1 -3 4"},
      {mouseEvent(EventKind::RButtonDown, 2, 30, 40), "OnRButtonDown 2 30 40"},
      {mouseEvent(EventKind::RButtonUp, 6, 31, 41), "OnRButtonUp 6 31 41"},
      {mouseEvent(EventKind::RButtonDblClk, 2, 32, 42), "OnRButtonDblClk 2 32 42"},
      {mouseEvent(EventKind::MButtonDown, 16, 5, 6), "OnMButtonDown 16 5 6"},
      {mouseEvent(EventKind::MButtonUp, 0, 5, 7), "OnMButtonUp 0 5 7"},
      {mouseEvent(EventKind::MButtonDblClk, 16, 5, 8), "OnMButtonDblClk 16 5 8"},
      {wheelEvent(kCtrlFlag, -2 * kWheelNotch, 7, 9), "OnMouseWheel 8 -240 7 9"},
      {mouseEvent(EventKind::MouseMove, 3, 100, 200), "OnMouseMove 3 100 200"},
      {keyEvent(EventKind::KeyDown, kKeyCtrl, 3, kKeyRepeatFlag), "OnKeyDown 17 3 16384"},
      {keyEvent(EventKind::KeyUp, letterKey('P'), 1, 0), "OnKeyUp 80 1 0"},
  };
  std::string last;
  sequence_ih sequence;
  sequence.Append(ref_ptr<input_handler>(new ArgumentLog(last)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Without this, an event that reached no operation would be compared with the text of the case
    // before it.
    last.clear();
    EXPECT_TRUE(deliverEvent(sequence, c.event));
    EXPECT_EQ(last, c.expected);
  }
}

TEST(SequenceHandler, OffersTheEventInOrderUntilAChildHandlesIt) {
  Log log;
  sequence_ih sequence;
  sequence.Append(recordingHandler("first", log));
  sequence.Append(recordingHandler("second", log, {EventKind::LButtonDown}));
  sequence.Append(recordingHandler("third", log, {EventKind::LButtonDown, EventKind::KeyUp}));

  EXPECT_TRUE(sequence.OnLButtonDown(1, 0, 0));
  // The third child would also take the press but is not asked, because the second has already
  // handled it.
  EXPECT_EQ(log, (Log{"first.LButtonDown", "second.LButtonDown"}));
  log.clear();
  EXPECT_TRUE(sequence.OnKeyUp(kKeyDelete, 1, 0));
  // Only the third child takes key-ups, so all three are asked and the result is still true.
  EXPECT_EQ(log, (Log{"first.KeyUp:46", "second.KeyUp:46", "third.KeyUp:46"}));
  log.clear();
  EXPECT_FALSE(sequence.OnMouseWheel(0, kWheelNotch, 0, 0));
  // No child takes the wheel: each is asked once and the sequence reports the event as unhandled.
  EXPECT_EQ(log, (Log{"first.MouseWheel", "second.MouseWheel", "third.MouseWheel"}));
}

TEST(SequenceHandler, EnteringAndLeavingReachEveryChild) {
  Log log;
  sequence_ih sequence;
  // This child handles key-downs, which must not keep the second child from being told about
  // entering and leaving.
  sequence.Append(recordingHandler("first", log, {EventKind::KeyDown}));
  sequence.Append(ref_ptr<input_handler>());  // an empty handle is not added
  sequence.Append(recordingHandler("second", log));
  // Two children from three Append calls: the empty handle leaves no slot that a later call would
  // have to skip.
  EXPECT_EQ(sequence.children().size(), 2u);
  sequence.OnEntering();
  sequence.OnLeaving();
  // Leaving runs in the same order as entering, not in reverse.
  EXPECT_EQ(log, (Log{"first.OnEntering", "second.OnEntering", "first.OnLeaving", "second.OnLeaving"}));
}

TEST(SequenceHandler, AnEmptySequenceHandlesNothing) {
  sequence_ih sequence;
  // Goes through the kinds by number, which relies on KeyUp being the last value of EventKind. A
  // kind added after it would not be covered.
  for (int kind = 0; kind <= static_cast<int>(EventKind::KeyUp); ++kind) {
    InputEvent event;
    event.kind = static_cast<EventKind>(kind);
    EXPECT_FALSE(deliverEvent(sequence, event)) << kind;
  }
  // Nothing to compare here: with no children, both calls only have to return.
  sequence.OnEntering();
  sequence.OnLeaving();
}

}  // namespace
}  // namespace corvane::ih
