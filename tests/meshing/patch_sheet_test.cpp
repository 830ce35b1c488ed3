/*
 * A drawn stroke is followed here until it is a patch with a meshed sheet, together with later
 * rebuilds of that sheet. `createPatchFromStroke` maps window pixels to design units, adds a patch
 * to the scene and returns the vertex count, or 0 on failure. `buildPatchSheet` remeshes an
 * existing patch. The failure tests check that the scene is left as it was before the call, and
 * the last test drives rebuilds through the resolution commands.
 */
#include "meshing/patch_sheet.h"

#include <gtest/gtest.h>

#include "commands/command_table.h"
#include "mesh/sheet_mesh.h"
#include "meshing/patch_graph.h"
#include "meshing/triangulator.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;

// One patch index is used for all these lists, so a list that is one entry longer or shorter would
// pair a patch with another patch's data.
void expectListsInStep(const Scene& scene) {
  EXPECT_EQ(scene.folds.size(), scene.outlines.size());
  EXPECT_EQ(scene.sewingArcs.size(), scene.outlines.size());
  EXPECT_EQ(scene.meshes.size(), scene.outlines.size());
  EXPECT_EQ(scene.sheetPatches.size(), scene.outlines.size());
  EXPECT_EQ(scene.baseGeometries.size(), scene.outlines.size());
}

// Window pixels (y down) to design units: 100 pixels per unit.
Vec2 pixelsToDesign(const Vec2& window) { return Vec2(window.x() / 100, (400 - window.y()) / 100); }

TEST(PatchSheet, StrokeBecomesASelectedPatchWithAMeshedSheet) {
  Workbench wb;
  Scene& scene = *wb.scene;
  scene.reso = 0.25;
  ConsoleCapture capture;
  // A 2 x 1 rectangle drawn in pixels, long sides unresampled.
  const Polyline stroke{Vec2(0, 400), Vec2(200, 400), Vec2(200, 300), Vec2(0, 300)};
  const int vertices = createPatchFromStroke(stroke, pixelsToDesign, scene, wb.sheetParams);
  // More vertices than the four drawn corners show that points were added at the resolution of
  // 0.25.
  ASSERT_GT(vertices, 4);
  expectListsInStep(scene);
  EXPECT_EQ(scene.selectedPatch, 0);
  const CSheetMesh& mesh = *scene.meshes[0];
  EXPECT_EQ(static_cast<int>(mesh.n_vertices()), vertices);
  // The mesh refers to the geometry object that the scene holds for the same patch, not to another
  // one.
  EXPECT_EQ(mesh.baseGrid, scene.baseGeometries[0].get());
  // Relaxation moves inner vertices only: the sheet still covers the rectangle once.
  double area = 0;
  for (auto f : mesh.faces()) {
    auto h = mesh.halfedge_handle(f);
    const Vec2 a = mesh.uv(mesh.from_vertex_handle(h)), b = mesh.uv(mesh.to_vertex_handle(h)),
               c = mesh.uv(mesh.to_vertex_handle(mesh.next_halfedge_handle(h)));
    const double signedArea = 0.5 * ((b - a).x() * (c - a).y() - (b - a).y() * (c - a).x());
    // Summing absolute areas means a flipped triangle adds to the total instead of cancelling out,
    // so a layout that folds over itself would exceed 2.
    area += std::abs(signedArea);
  }
  EXPECT_NEAR(area, 2.0, 1e-9);
  // The outline graph of the new patch is in place: four corners.
  EXPECT_EQ(scene.graphNodes.size(), 4u);
}

TEST(PatchSheet, FailedTriangulationOfANewPatchLeavesNoTrace) {
  Workbench wb;
  Scene& scene = *wb.scene;
  scene.reso = 0.25;
  ConsoleCapture capture;
  // All three points lie on one line, so no triangle can be formed.
  const Polyline degenerate{Vec2(0, 400), Vec2(100, 400), Vec2(200, 400)};
  EXPECT_EQ(createPatchFromStroke(degenerate, pixelsToDesign, scene, wb.sheetParams), 0);
  EXPECT_EQ(capture.err(), "Constrained Delaunay triangulation failed!!!\n");
  EXPECT_EQ(scene.patchCount(), 0);
  expectListsInStep(scene);
  EXPECT_EQ(scene.selectedPatch, -1);
}

TEST(PatchSheet, FailedRebuildKeepsTheOldSheet) {
  Workbench wb;
  Scene& scene = *wb.scene;
  scene.reso = 0.25;
  ConsoleCapture capture;
  ASSERT_GT(createPatchFromStroke({Vec2(0, 400), Vec2(100, 400), Vec2(0, 300)}, pixelsToDesign, scene, wb.sheetParams),
            0);
  // Kept as a plain pointer: finding the same address afterwards shows that the old mesh object
  // was not replaced.
  const CSheetMesh* before = scene.meshes[0].get();
  scene.outlines[0][0] = {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0)};  // collapsed outline
  capture.clear();
  EXPECT_EQ(buildPatchSheet(scene, 0, wb.sheetParams), 0);
  EXPECT_EQ(capture.err(), "Constrained Delaunay triangulation failed!!!\n");
  EXPECT_EQ(scene.meshes[0].get(), before);
  expectListsInStep(scene);
}

TEST(PatchSheet, ResolutionCommands) {
  Workbench wb;
  Scene& scene = *wb.scene;
  ConsoleCapture capture;
  const Command& refine = *findCommand("refineShape");
  const Command& reset = *findCommand("resetResolution");
  // Nothing selected: the message, and nothing changes but the parameter.
  EXPECT_FALSE(reset.run(wb, ""));
  EXPECT_EQ(capture.err(), "no patch selected\n");
  EXPECT_EQ(scene.patchCount(), 0);

  // Starts the scene at the parameter's resolution, so that the refined values of both can be
  // compared below.
  scene.reso = wb.sheetParams.meshReso;
  ASSERT_GT(createPatchFromStroke({Vec2(0, 400), Vec2(200, 400), Vec2(200, 200), Vec2(0, 200)}, pixelsToDesign, scene,
                                  wb.sheetParams),
            0);
  // The patch has no folds; the entry is there to show that remeshing leaves the selection alone.
  scene.selectedFolds = {0};
  const size_t coarse = scene.meshes[0]->n_faces();
  ASSERT_TRUE(refine.run(wb, ""));
  // One refinement takes the resolution from 0.2 to 0.16, in the parameters and the scene alike.
  EXPECT_DOUBLE_EQ(wb.sheetParams.meshReso, 0.2 * 0.8);
  EXPECT_DOUBLE_EQ(scene.reso, 0.2 * 0.8);
  EXPECT_GT(scene.meshes[0]->n_faces(), coarse);
  EXPECT_EQ(scene.selectedFolds, std::vector<int>{0});
  ASSERT_TRUE(reset.run(wb, ""));
  // After the reset, this holds the resolution that was in use just before it.
  EXPECT_DOUBLE_EQ(wb.sheetParams.lastMeshReso, 0.2 * 0.8);
  expectListsInStep(scene);
}

}  // namespace
}  // namespace corvane
