// Long counted work stops when the user cancels: every loop that a count of the parameter table
// drives asks between its rounds, stops at once and says so, and the command still ends with a
// whole result.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "commands/command_table.h"
#include "files/project_file.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "model/workbench.h"
#include "support/progress_sinks.h"
#include "support/test_support.h"

namespace corvane {
namespace {

const std::string kToteProject = (testing::sourceDir() / "examples" / "tote" / "tote.xml").string();

const char* kSheetObj =
    "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\n"
    "vt 0 0\nvt 1 0\nvt 2 0\nvt 0 1\nvt 1 1\nvt 2 1\nf 1 2 5\nf 1 5 4\nf 2 3 6\nf 2 6 5\n";

TEST(CancelledWork, EveryCountedLoopStopsAtItsFirstRound) {
  const struct {
    const char* command;
    void (*largest)(SheetParams&);  // the count at the top of its range
    const char* said;
  } cases[] = {
      {"stepShpMatch", [](SheetParams& p) { p.iter = 10000; }, "shape matching stopped after 0 of 10000"},
      {"doDeform", [](SheetParams& p) { p.extraIter = 20; }, "extra iterations stopped after 0 of 20"},
      {"calcFoldField", [](SheetParams& p) { p.diffuseIter = 1000; }, "angle diffusion stopped after 0 of 1000"},
      {"resetResolution", [](SheetParams& p) { p.SmoothIter = 1000; }, "smoothing stopped after 0 of 1000"},
      {"loadRelaxGridize", [](SheetParams& p) { p.iter = 10000; }, "relaxing stopped after 0 of 10000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    testing::ScratchDir dir;  // holds the model file
    testing::writeFile(dir / "sheet.obj", kSheetObj);
    testing::ConsoleCapture console;
    Workbench wb;
    ASSERT_TRUE(loadProject(wb, kToteProject));
    c.largest(wb.sheetParams);
    const testing::CancelRequested cancelled;  // "Cancel" pressed before the work began
    const auto started = std::chrono::steady_clock::now();
    findCommand(c.command)->run(wb, (dir / "sheet.obj").string());
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 20.0);
    EXPECT_NE(console.out().find(c.said), std::string::npos) << console.out();
    // The design is whole: every patch keeps its sheet with finite points.
    for (const auto& mesh : wb.scene->meshes) {
      ASSERT_TRUE(mesh);
      EXPECT_GT(mesh->n_vertices(), 0u);
      for (auto v : mesh->vertices()) EXPECT_TRUE(std::isfinite(mesh->point(v).norm()));
    }
  }
}

}  // namespace
}  // namespace corvane
