// A command or step as one piece of work: out of memory fails it with a message, progress inside
// reports as one, and a cancelled loop stops and says where.

#include "numerics/guarded_work.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "numerics/progress.h"
#include "support/progress_sinks.h"
#include "support/test_support.h"

namespace corvane {
namespace {

class LabelRecorder : public testing::InstalledProgressSink {
 public:
  void begin(std::string_view label) override { labels.emplace_back(label); }
  void end() override { ++ends; }
  bool cancelled() override { return cancel; }

  std::vector<std::string> labels;
  int ends = 0;
  bool cancel = false;
};

TEST(GuardedWork, OutOfMemoryFailsTheWorkWithAMessage) {
  const struct {
    const char* name;
    std::function<bool()> work;
    bool result;
    const char* message;
  } cases[] = {
      {"doDeform", [] { return true; }, true, ""},
      {"doDeform", [] { return false; }, false, ""},
      {"Save Shapes", []() -> bool { throw std::bad_alloc(); }, false, "out of memory: Save Shapes failed\n"},
      {"--patch=0,0 1,0 1,1", []() -> bool { throw std::bad_array_new_length(); }, false,
       "out of memory: --patch=0,0 1,0 1,1 failed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ConsoleCapture console;
    LabelRecorder recorder;
    EXPECT_EQ(runGuardedWork(c.name, c.work), c.result);
    EXPECT_EQ(console.err(), c.message);
    EXPECT_EQ(recorder.labels, std::vector<std::string>{c.name});  // one piece of work, named
    EXPECT_EQ(recorder.ends, 1);                                   // ended also when it ran out
  }
}

TEST(GuardedWork, OtherExceptionsAreNotTakenForOutOfMemory) {
  testing::ConsoleCapture console;
  EXPECT_THROW(runGuardedWork("x", []() -> bool { throw std::runtime_error("bug"); }), std::runtime_error);
  EXPECT_EQ(console.err(), "");
}

TEST(GuardedWork, NestedWorkReportsAsTheOuterOne) {
  LabelRecorder recorder;
  runGuardedWork("doDeform", [] {
    const ProgressScope inner("folding");
    return true;
  });
  EXPECT_EQ(recorder.labels, std::vector<std::string>{"doDeform"});
}

TEST(GuardedWork, ACancelledLoopStopsAndSaysWhere) {
  testing::ConsoleCapture console;
  EXPECT_FALSE(loopCancelled("shape matching", 3, 100));  // no sink: nothing can cancel
  LabelRecorder recorder;
  EXPECT_FALSE(loopCancelled("shape matching", 3, 100));
  recorder.cancel = true;
  EXPECT_TRUE(loopCancelled("shape matching", 3, 100));
  EXPECT_EQ(console.out(), "shape matching stopped after 3 of 100\n");
}

}  // namespace
}  // namespace corvane
