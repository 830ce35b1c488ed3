// Every path that makes or remakes a sheet leaves it on its base and folded with its folds: a new
// patch without folds stays congruent to its flat layout under the folding commands, and a folded
// patch keeps its fold through re-meshing.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "commands/command_table.h"
#include "files/project_file.h"
#include "fold/sheet_checks.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "model/workbench.h"
#include "sketching/sketch_fixtures.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;

enum class Origin { Drawn, Loaded };

// A 2 x 1.5 rectangle without folds, drawn as an outline stroke or read back from a saved project.
void addPlainPatch(Workbench& wb, Origin origin, const testing::ScratchDir& dir) {
  testing::addRectanglePatch(wb, 0, 0, 2, 1.5);
  wb.sheetParams.iter = 10;  // shape matching: any drift shows within a few iterations
  if (origin == Origin::Drawn) return;
  const std::string path = (dir / "plain.xml").string();
  ASSERT_TRUE(saveProject(*wb.scene, path));
  wb.sheetParams.meshReso = 0.25;
  ASSERT_TRUE(loadProject(wb, path));
}

TEST(SheetSetup, AnUnfoldedPatchStaysCongruentUnderEveryFoldingCommand) {
  // Each row runs its commands in order on a fresh patch.
  const std::vector<std::vector<const char*>> runs = {
      {"doDeform"},
      {"clearInput"},
      {"calcKinematics"},
      {"doDeform", "calcKinematics"},
      {"stepShpMatch"},
      {"doDeform", "stepShpMatch"},
      {"calcFoldField", "doDeform"},
  };
  for (Origin origin : {Origin::Drawn, Origin::Loaded}) {
    for (const auto& commands : runs) {
      std::string name = origin == Origin::Drawn ? "drawn:" : "loaded:";
      for (const char* c : commands) name += std::string(" ") + c;
      SCOPED_TRACE(name);
      ConsoleCapture capture;
      testing::ScratchDir dir;
      Workbench wb;
      addPlainPatch(wb, origin, dir);
      for (const char* c : commands) {
        const Command* command = findCommand(c);
        ASSERT_NE(command, nullptr);
        command->run(wb, "");
      }
      const CSheetMesh& mesh = *wb.scene->meshes[0];
      EXPECT_LT(testing::largestEdgeChange(mesh), 1e-9);
      EXPECT_LT(testing::largestHeight(mesh), 1e-9);
    }
  }
}

// The dihedral between the two sides of the fold x = 2 of a 4 x 3 sheet: the mean normals of the
// faces wholly left of x = 1.5 and wholly right of x = 2.5.
double foldDihedralDegrees(const CSheetMesh& mesh) { return testing::sideAngleDegrees(mesh, 2, 0.5); }

TEST(SheetSetup, ReMeshingKeepsTheFold) {
  for (const char* command : {"refineShape", "resetResolution"}) {
    SCOPED_TRACE(command);
    ConsoleCapture capture;
    Workbench wb;
    testing::addRectanglePatch(wb, 0, 0, 4, 3);
    RenderOptions options;
    testing::ViewLog log;
    const SketchView view = testing::recordingView(options, log);
    wb.sheetParams.currentFoldAngle = std::numbers::pi / 2;
    wb.sheetParams.currentFoldWidth = 0;
    ASSERT_TRUE(
        addFoldStroke(testing::toPixels(Polyline{Vec2(2, 0), Vec2(2, 3)}), *wb.scene, false, wb.sheetParams, view));
    const double before = foldDihedralDegrees(*wb.scene->meshes[0]);
    ASSERT_NEAR(before, 90, 1);
    const size_t verticesBefore = wb.scene->meshes[0]->n_vertices();
    wb.sheetParams.meshReso = 0.2;
    ASSERT_TRUE(findCommand(command)->run(wb, ""));
    const CSheetMesh& mesh = *wb.scene->meshes[0];
    EXPECT_GT(mesh.n_vertices(), verticesBefore);
    EXPECT_NEAR(foldDihedralDegrees(mesh), before, 1);
    EXPECT_LT(testing::largestEdgeChange(mesh), 1e-6);
    // The fold's angle reached the new sheet patch, so a later bulk command has something to scale.
    ASSERT_EQ(wb.scene->sheetPatches[0]->foldAngles.size(), 1u);
    EXPECT_NEAR(wb.scene->sheetPatches[0]->foldAngles[0], std::numbers::pi / 2, 1e-12);
  }
}

}  // namespace
}  // namespace corvane
