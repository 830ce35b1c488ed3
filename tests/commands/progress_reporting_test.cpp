// Long work reports its progress: loading a project per patch, folding every patch, relaxing a
// grid per iteration. The window shows it; here a recording sink checks what arrives.

#include <gtest/gtest.h>

#include <vector>

#include "commands/command_table.h"
#include "files/project_file.h"
#include "meshing/fold_refresh.h"
#include "model/workbench.h"
#include "numerics/progress.h"
#include "support/test_support.h"

namespace corvane {
namespace {

// Installs itself as the progress sink for as long as it lives: the constructor swaps itself in
// and the destructor puts back the sink it replaced, so recorders have to be destroyed in the
// reverse order of their creation.
class RecordingProgress : public ProgressSink {
 public:
  RecordingProgress() : previous_(progress().setSink(this)) {}
  ~RecordingProgress() override { progress().setSink(previous_); }
  void begin(std::string_view label) override {
    labels.emplace_back(label);
    ++open;
  }
  void step(double fraction) override { steps.push_back(fraction); }
  void end() override { --open; }

  std::vector<std::string> labels;
  std::vector<double> steps;
  // Begins minus ends: 0 after a run means that each begin was matched by an end.
  int open = 0;

 private:
  ProgressSink* previous_;
};

const std::string kTote = (testing::sourceDir() / "examples" / "tote" / "tote.xml").string();

TEST(ProgressReporting, LoadingAndFoldingReportRisingStepsAndEnd) {
  testing::ConsoleCapture quiet;
  Workbench wb;
  {
    // The inner scope ends this recorder before the folding one is made, so the loading steps
    // cannot leak into the counts below.
    RecordingProgress record;
    ASSERT_TRUE(loadProject(wb, kTote));
    EXPECT_EQ(record.labels, std::vector<std::string>{"loading"});  // nested work reports as one
    EXPECT_EQ(record.open, 0);
    EXPECT_GE(record.steps.size(), 2u);
  }
  RecordingProgress record;
  deformEveryPatch(*wb.scene, wb.sheetParams);
  EXPECT_EQ(record.labels, std::vector<std::string>{"folding"});
  EXPECT_EQ(record.open, 0);
  // One step per patch, strictly rising and ending at exactly 1.
  ASSERT_EQ(record.steps.size(), static_cast<size_t>(wb.scene->patchCount()));
  for (size_t i = 1; i < record.steps.size(); ++i) EXPECT_GT(record.steps[i], record.steps[i - 1]);
  EXPECT_DOUBLE_EQ(record.steps.back(), 1.0);
}

TEST(ProgressReporting, RelaxingReportsEveryIteration) {
  testing::ScratchDir dir;
  // A flat 2 x 1 sheet of six vertices and four triangles whose texture coordinates equal its
  // positions.
  testing::writeFile(dir / "sheet.obj",
                     "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\n"
                     "vt 0 0\nvt 1 0\nvt 2 0\nvt 0 1\nvt 1 1\nvt 2 1\nf 1 2 5\nf 1 5 4\nf 2 3 6\nf 2 6 5\n");
  testing::ConsoleCapture quiet;
  Workbench wb;
  // Seven iterations have to give seven steps, the last of them at fraction 1.
  wb.sheetParams.iter = 7;
  RecordingProgress record;
  ASSERT_TRUE(findCommand("loadRelaxGridize")->run(wb, (dir / "sheet.obj").string()));
  EXPECT_EQ(record.labels, std::vector<std::string>{"relaxing"});
  ASSERT_EQ(record.steps.size(), 7u);
  EXPECT_DOUBLE_EQ(record.steps.back(), 1.0);
  EXPECT_EQ(record.open, 0);
}

}  // namespace
}  // namespace corvane
