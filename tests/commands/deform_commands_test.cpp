/*
 * Runs the fold commands through the command table, on a small sheet with one straight fold and on
 * projects loaded from disk, and judges them by how far vertices leave the plane z = 0. The sheet
 * is built flat, so any height must come from a command or from loading. Order matters: doDeform
 * picks the seed vertex that calcKinematics needs, and calcKinematics then advances the same patch
 * by one more step. The last test compares average distortion between two loads instead of
 * heights.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/command_table.h"
#include "files/project_file.h"
#include "fold/distortion.h"
#include "fold/sheet_patch.h"
#include "mesh/apply_base.h"
#include "mesh/sheet_mesh.h"
#include "meshing/patch_sheet.h"
#include "model/fold_params.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;

//  (0,2) +---------------+ (3,2)
//        |   == fold ==  |   y = 1, from x = 0 to x = 3, 90 degrees
//  (0,0) +---------------+ (3,0)
void addFoldedPatch(Scene& scene, const SheetParams& params) {
  scene.reso = 0.25;
  scene.outlines.push_back({Polyline{Vec2(0, 0), Vec2(3, 0), Vec2(3, 2), Vec2(0, 2)}});
  FoldStroke fold;
  // Fold angles are in radians: acos(0) is pi/2, the 90 degrees of the sketch.
  fold.angle = std::acos(0.0);
  fold.width = 0.5;
  fold.points = {Vec2(0, 1), Vec2(3, 1)};
  // Must come before the push_back below, which copies the fold into the scene.
  updateFoldNormals(fold);
  scene.folds.push_back({fold});
  scene.sewingArcs.emplace_back();
  // ASSERT returns from this helper alone, so a failed build skips applyBase but the calling test
  // still runs on.
  ASSERT_GT(buildPatchSheet(scene, 0, params), 0);
  applyBase(*scene.meshes[0]);
}

// Takes the absolute z, so a fold to either side of the plane counts; a flat sheet gives exactly
// 0.
double largestHeight(const CSheetMesh& mesh) {
  double h = 0;
  for (auto v : mesh.vertices()) h = std::max(h, std::abs(mesh.point(v)[2]));
  return h;
}

TEST(DeformCommands, CalcKinematicsBeforeDoDeformAsksForASeedAndFails) {
  ConsoleCapture capture;
  Workbench wb;
  addFoldedPatch(*wb.scene, wb.sheetParams);
  const CSheetMesh& mesh = *wb.scene->meshes[0];
  // Plain auto makes a copy, so the later comparison is with the old position and not with the
  // live vertex.
  const auto before = mesh.point(mesh.vertex_handle(0));
  const Command* kinematics = findCommand("calcKinematics");
  ASSERT_NE(kinematics, nullptr);
  EXPECT_EQ(kinematics->id, 32803);
  // Drops whatever building the sheet printed, since the error text is compared whole.
  capture.clear();
  EXPECT_FALSE(kinematics->run(wb, ""));
  EXPECT_EQ(capture.err(), "Please specify a fold seed vertex\n");
  EXPECT_EQ(mesh.point(mesh.vertex_handle(0)), before);
  EXPECT_EQ(largestHeight(mesh), 0);
}

TEST(DeformCommands, DoDeformFoldsTheSheetAndCalcKinematicsStepsAgain) {
  ConsoleCapture capture;
  Workbench wb;
  addFoldedPatch(*wb.scene, wb.sheetParams);
  ASSERT_TRUE(pushFoldParams(0, *wb.scene));
  const Command* deform = findCommand("doDeform");
  ASSERT_NE(deform, nullptr);
  EXPECT_EQ(deform->id, 32800);
  EXPECT_TRUE(deform->run(wb, ""));
  const CSheetMesh& mesh = *wb.scene->meshes[0];
  const SheetPatch& patch = *wb.scene->sheetPatches[0];
  EXPECT_EQ(patch.seedVertex, mesh.centerVertex);
  EXPECT_GT(largestHeight(mesh), 0.1);
  EXPECT_NE(capture.out().find("average distort = "), std::string::npos);
  const auto seedPoint = mesh.point(mesh.vertex_handle(patch.seedVertex));

  capture.clear();
  // Copied before the run because patch refers to the live object, whose counter goes up by
  // exactly one.
  const int stepsBefore = patch.solveSteps;
  EXPECT_TRUE(findCommand("calcKinematics")->run(wb, ""));
  EXPECT_EQ(patch.solveSteps, stepsBefore + 1);
  // The angles did not change, so neither did the position matrix: its factor is kept.
  EXPECT_EQ(capture.out().find("LinearSolver: #call = "), std::string::npos);
  // The seed anchors the sheet: another step leaves it exactly where it was, hence no tolerance.
  EXPECT_EQ(mesh.point(mesh.vertex_handle(patch.seedVertex)), seedPoint);
  EXPECT_GT(largestHeight(mesh), 0.1);
}

TEST(DeformCommands, LoadingAProjectFoldsItsPatches) {
  ConsoleCapture capture;
  testing::ScratchDir dir;
  Scene original;
  addFoldedPatch(original, SheetParams{});
  // Saved without running doDeform, so the height found after loading comes from the load itself.
  ASSERT_TRUE(saveProject(original, (dir / "bag.xml").string()));
  Workbench wb;
  wb.sheetParams.meshReso = 0.25;
  ASSERT_TRUE(loadProject(wb, (dir / "bag.xml").string()));
  EXPECT_GT(largestHeight(*wb.scene->meshes[0]), 0.1);
}

// The extra iterations diffuse the fold angles; vertices out of every fold's reach have no
// direction and must not fold about nothing, so the bag only gets better or stays as it was.
TEST(DeformCommands, ExtraIterationsDoNotDistortTheTote) {
  const std::string tote = (testing::sourceDir() / "examples" / "tote" / "tote.xml").string();
  std::vector<double> distortion[2];
  for (int run = 0; run < 2; ++run) {
    ConsoleCapture capture;
    Workbench wb;
    // Set before loadProject, because loading already folds the patches with these parameters.
    wb.sheetParams.extraIter = run == 0 ? 0 : 2;
    ASSERT_TRUE(loadProject(wb, tote));
    for (const auto& patch : wb.scene->sheetPatches) distortion[run].push_back(averageDistortion(*patch));
  }
  // Also keeps the loop below from passing on an empty list.
  ASSERT_EQ(distortion[0].size(), 2u);
  for (size_t p = 0; p < distortion[0].size(); ++p) EXPECT_LE(distortion[1][p], distortion[0][p] + 0.01) << p;
}

}  // namespace
}  // namespace corvane
