/*
 * Checks the operations that change the angle or width of several folds in one go, mostly by
 * running them through the command table. The tests draw two folds on a 4 x 2 sheet, write the
 * requested values into the sheet parameters, run a command and then compare the strokes with the
 * copies that the sheet patch and the mesh hold. The parameters have to be set before the run,
 * since the commands are given an empty argument string. Console output and texture renders are
 * recorded alongside to show what a run reports and redraws.
 */
#include "sketching/fold_bulk.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "commands/command_table.h"
#include "model/workbench.h"
#include "numerics/angles.h"
#include "sketching/fold_sketch.h"
#include "sketching/sketch_fixtures.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::addRectanglePatch;
using testing::ConsoleCapture;
using testing::recordingView;
using testing::toPixels;
using testing::ViewLog;

//  (0,2) +---------------------------+ (4,2)
//        |    ---- fold 1 ----       |  y = 1.5, angle -0.2, width 0.7
//        |    ---- fold 0 ----       |  y = 0.5, angle 1,    width 0.2
//  (0,0) +---------------------------+ (4,0)
void addTwoFolds(Workbench& wb, const SketchView& view) {
  addRectanglePatch(wb, 0, 0, 4, 2);
  const double folds[2][3] = {{0.5, 1, 0.2}, {1.5, -0.2, 0.7}};
  for (const auto& [y, angle, width] : folds) {
    wb.sheetParams.currentFoldAngle = angle;
    wb.sheetParams.currentFoldWidth = width;
    // The fold takes its angle and width from the sheet parameters, so both are written before
    // each stroke. A fatal assertion needs a function returning void, which is why this helper
    // returns nothing.
    ASSERT_TRUE(addFoldStroke(toPixels(Polyline{Vec2(1, y), Vec2(3, y)}), *wb.scene, false, wb.sheetParams, view));
  }
  // Drawing a fold selects it. Clearing the selection here lets a test start from none and name
  // its own.
  wb.scene->selectedFolds.clear();
}

struct BulkCase {
  const char* name;
  const char* command;
  double allSharp, allBend, allBendScale;
  std::vector<int> selected;
  double angles[2], widths[2];
};

TEST(FoldBulk, CommandsSetAnglesAndWidthsWithinTheirLimits) {
  // The bend is in degrees and ends within half a turn either way: 270 gives kPi and -400 gives
  // -kPi. The width is 1 - allSharp, held to 0..1, so 0.25 gives 0.75, 1.5 gives 0 and -0.5 gives
  // 1. Scaling multiplies the present angles under the same limit: by 10, angle 1 ends at kPi and
  // -0.2 becomes -2. An empty or stale selection leaves both folds as drawn, yet the command still
  // succeeds.
  const BulkCase cases[] = {
      {"hint, sharp and bend beyond range", "setAllFoldHintParam", 1.5, 270, 1, {}, {kPi, kPi}, {0, 0}},
      {"hint, below range", "setAllFoldHintParam", -0.5, -400, 1, {}, {-kPi, -kPi}, {1, 1}},
      {"hint, in range", "setAllFoldHintParam", 0.25, 90, 1, {}, {kPi / 2, kPi / 2}, {0.75, 0.75}},
      {"selected hint", "setSelectFoldHintParam", 0.4, -30, 1, {1}, {1, -kPi / 6}, {0.2, 0.6}},
      {"selected hint, nothing selected", "setSelectFoldHintParam", 0.4, -30, 1, {}, {1, -0.2}, {0.2, 0.7}},
      {"selected hint, stale selection", "setSelectFoldHintParam", 0.4, -30, 1, {3}, {1, -0.2}, {0.2, 0.7}},
      {"scale 10", "scaleAllFoldAng", 0.5, 0, 10, {}, {kPi, -2}, {0.2, 0.7}},
      {"scale -2", "scaleAllFoldAng", 0.5, 0, -2, {}, {-2, 0.4}, {0.2, 0.7}},
      {"width", "setAllFoldWidth", 0.3, 45, 1, {}, {1, -0.2}, {0.7, 0.7}},
      {"width, sharp beyond range", "setAllFoldWidth", 1.5, 45, 1, {}, {1, -0.2}, {0, 0}},
  };
  for (const BulkCase& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture capture;
    // A new workbench per case keeps the values one command wrote from becoming the starting point
    // of the next.
    Workbench wb;
    ViewLog log;
    addTwoFolds(wb, recordingView(wb.renderOptions, log));
    wb.scene->selectedFolds = c.selected;
    wb.sheetParams.allSharp = c.allSharp;
    wb.sheetParams.allBend = c.allBend;
    wb.sheetParams.allBendScale = c.allBendScale;
    // Drops whatever drawing the folds printed, so that the check below covers the command alone.
    capture.clear();
    const Command* command = findCommand(c.command);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->run(wb, ""));
    EXPECT_EQ(capture.err(), "");
    const SheetPatch& sheet = *wb.scene->sheetPatches[0];
    for (int id = 0; id < 2; ++id) {
      SCOPED_TRACE(id);
      const FoldStroke& fold = wb.scene->folds[0][id];
      EXPECT_NEAR(fold.angle, c.angles[id], 1e-15);
      EXPECT_NEAR(fold.width, c.widths[id], 1e-15);
      // The copies are compared exactly, without a tolerance: they must be the stroke's own value,
      // not one computed a second time.
      EXPECT_EQ(sheet.foldAngles[id], fold.angle);
      EXPECT_EQ(wb.scene->meshes[0]->foldWidthFactors[id], fold.width);
    }
  }
}

TEST(FoldBulk, TextureIsReRenderedWhileShown) {
  using Bulk = std::function<bool(Scene&, const SheetParams&, const SketchView&)>;
  const std::pair<const char*, Bulk> bulk[] = {{"setAllFoldHintParam", setAllFoldHintParam},
                                               {"setSelectFoldHintParam", setSelectFoldHintParam},
                                               {"scaleAllFoldAng", scaleAllFoldAng},
                                               {"setAllFoldWidth", setAllFoldWidth}};
  ConsoleCapture capture;
  Workbench wb;
  ViewLog log;
  const SketchView view = recordingView(wb.renderOptions, log);
  addTwoFolds(wb, view);
  // Gives the variant that works on the selection a fold to change.
  wb.scene->selectedFolds = {0};
  for (const auto& [name, run] : bulk) {
    SCOPED_TRACE(name);
    // The number serves both as the switch and as the expected count of renders: none while
    // hidden, exactly one while shown.
    for (int shown : {0, 1}) {
      // The view was made before this switch changes, and the operations receive no render options
      // themselves, so the new value has to reach them through the view.
      wb.renderOptions.showStroke3d = shown;
      log.textureRenders = 0;
      EXPECT_TRUE(run(*wb.scene, wb.sheetParams, view));
      EXPECT_EQ(log.textureRenders, shown);
    }
  }
}

TEST(FoldBulk, UpdateAnisotropyScalesTheLengthsAndRefolds) {
  ConsoleCapture capture;
  Workbench wb;
  ViewLog log;
  const SketchView view = recordingView(wb.renderOptions, log);
  addTwoFolds(wb, view);
  // This reference is read again after each command, so the command must update the mesh in place
  // rather than replace it.
  const CSheetMesh& mesh = *wb.scene->meshes[0];
  ASSERT_GT(mesh.baseLength, 0);
  struct Case {
    double pattern, width, patternLength, widthLength;
  };
  // The pattern length is the factor times the base length. A width of 0.25 gives half the base
  // length, and a width of 0 gives 1e-6 instead of zero.
  for (const Case& c :
       {Case{2, 0.25, 2 * mesh.baseLength, 0.5 * mesh.baseLength}, Case{3, 0, 3 * mesh.baseLength, 1e-6}}) {
    wb.sheetParams.patternAniso = c.pattern;
    wb.sheetParams.widthAniso = c.width;
    EXPECT_TRUE(findCommand("updateAnistropy")->run(wb, ""));
    EXPECT_DOUBLE_EQ(mesh.patternAnisoLength, c.patternLength);
    EXPECT_DOUBLE_EQ(mesh.widthAnisoLength, c.widthLength);
    // The fold vertices carry the new width.
    const SheetPatch& sheet = *wb.scene->sheetPatches[0];
    for (auto v : mesh.vertices()) {
      const int id = mesh.vertexFoldId(v);
      if (id >= 0) {
        // The fold's own width scales the length, and the floor applies again: in the second case
        // 1e-6 * 0.2 would be 2e-7, so 1e-6 is expected.
        EXPECT_DOUBLE_EQ(sheet.foldWidth[v.idx()], std::max(c.widthLength * wb.scene->folds[0][id].width, 1e-6));
      }
    }
  }
  EXPECT_EQ(capture.err(), "");
}

TEST(FoldSketchCommands, AreRegisteredAndReportAMissingPatchAsTheyShould) {
  struct Case {
    const char* name;
    int id;
    bool succeeds;
    const char* message;
  };
  // On an empty workbench the four bulk commands have no folds to change and succeed silently,
  // while the other three need a patch and must fail with the message.
  const Case cases[] = {
      {"delete sketch", 32808, false, "no patch selected\n"},
      {"setAllFoldHintParam", 32810, true, ""},
      {"setSelectFoldHintParam", 32811, true, ""},
      {"scaleAllFoldAng", 32812, true, ""},
      {"setAllFoldWidth", 32813, true, ""},
      {"updateAnistropy", 32804, false, "no patch selected\n"},
      {"clearInput", 32802, false, "no patch selected\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Command* command = findCommand(c.name);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->id, c.id);
    EXPECT_EQ(command->file, CommandFile::None);
    ConsoleCapture capture;
    Workbench empty;
    EXPECT_EQ(command->run(empty, ""), c.succeeds);
    EXPECT_EQ(capture.all(), c.message);
  }
}

TEST(FoldSketchCommands, DeleteSketchDeletesTheSelectedFolds) {
  ConsoleCapture capture;
  Workbench wb;
  ViewLog log;
  addTwoFolds(wb, recordingView(wb.renderOptions, log));
  wb.scene->selectedFolds = {1};
  EXPECT_TRUE(findCommand("delete sketch")->run(wb, ""));
  ASSERT_EQ(wb.scene->folds[0].size(), 1u);
  EXPECT_EQ(wb.scene->folds[0][0].angle, 1);
  capture.clear();
  // The first run emptied the selection, so this one fails although a fold is left. The patch
  // still exists, hence the message about the sketch.
  EXPECT_FALSE(findCommand("delete sketch")->run(wb, ""));
  EXPECT_EQ(capture.err(), "no sketch selected\n");
}

}  // namespace
}  // namespace corvane
