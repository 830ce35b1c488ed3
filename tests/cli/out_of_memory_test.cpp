// Running out of memory in a step fails that step with a message and ends the run cleanly with
// status 1: the steps after it do not run, and the program never aborts.

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "cli/cli_steps.h"
#include "support/progress_sinks.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Stands for memory running out inside one piece of work: the first progress step or cancel
// question while the work labelled `failing` runs throws std::bad_alloc.
class MemoryRunsOutIn : public testing::InstalledProgressSink {
 public:
  explicit MemoryRunsOutIn(std::string failing) : failing_(std::move(failing)) {}
  void begin(std::string_view label) override { label_ = label; }
  void step(double) override { runOut(); }
  bool cancelled() override {
    runOut();
    return false;
  }
  void end() override { label_.clear(); }

 private:
  void runOut() const {
    if (label_ == failing_) throw std::bad_alloc();
  }
  std::string failing_, label_;
};

TEST(CliOutOfMemory, TheStepFailsWithAMessageAndTheRunStops) {
  testing::ScratchDir dir;
  const std::string obj = (dir / "bag.obj").string();
  const struct {
    std::vector<std::string> steps;
    const char* failing;
    const char* message;
  } cases[] = {
      {{"--patch=0,0 4,0 4,4 0,4", "--fold=90 0.3 2,0 2,4", "doDeform", "Export2Obj=" + obj},
       "doDeform",
       "out of memory: doDeform failed\ncorvane-cli: step \"doDeform\" failed\n"},
      {{"--patch=0,0 4,0 4,4 0,4", "Export2Obj=" + obj},
       "--patch=0,0 4,0 4,4 0,4",
       "out of memory: --patch=0,0 4,0 4,4 0,4 failed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing);
    testing::ConsoleCapture console;
    const MemoryRunsOutIn memory(c.failing);
    // In process: the dispatcher itself turns the exception into a failed step.
    EXPECT_EQ(corvane::runCli(c.steps), kCliStepFailed);  // the dispatcher, not the program runner
    EXPECT_NE(console.err().find(c.message), std::string::npos) << console.err();
    EXPECT_FALSE(fs::exists(obj)) << "a step after the failed one ran";
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The real thing: corvane-cli with a few hundred MiB of address space, asked for a mesh of about
// 45,000 vertices that needs twice that.
TEST(CliOutOfMemory, AMeshTooLargeForTheMemoryFailsCleanly) {
  if (kSanitized) GTEST_SKIP() << "sanitized programs cannot run under an address-space limit";
  testing::ScratchDir dir;
  const rlim_t limit = rlim_t(384) << 20;
  const std::vector<std::string> design = {"--patch=0,0 4,0 4,4 0,4", "--fold=90 0.3 0,2 4,2", "doDeform",
                                           "Export2Obj=bag.obj"};
  // A small design fits, so the limit leaves room for the program itself.
  std::vector<std::string> small = {"--set", "mesh reso=0.5"};
  small.insert(small.end(), design.begin(), design.end());
  const testing::CliRun fits = testing::runCliWithAddressSpace(dir.path(), small, limit);
  ASSERT_EQ(fits.status, 0) << fits.err;
  ASSERT_TRUE(fs::exists(dir / "bag.obj"));
  fs::remove(dir / "bag.obj");

  std::vector<std::string> large = {"--set", "mesh reso=0.02"};
  large.insert(large.end(), design.begin(), design.end());
  const testing::CliRun run = testing::runCliWithAddressSpace(dir.path(), large, limit);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("out of memory: "), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("terminate"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir / "bag.obj"));
}

}  // namespace
}  // namespace corvane
