/*
 * Checks drawing, deleting and clearing folds on a 4 x 2 sheet, and that everything derived from
 * the strokes follows. A stroke is given in pixels, cut at the outline and stored as one or more
 * folds, after which the mesh, the fold edges, the sheet's angles and the selection have to agree
 * with it. A fold's id is its index in the stroke list, so deleting one renumbers those behind it,
 * and the tests find the folds again by their height in the mesh or by their angle. Mesh pointers
 * are compared where an operation must leave the triangulation alone.
 */
#include "sketching/fold_sketch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

#include "commands/command_table.h"
#include "model/fold_params.h"
#include "model/workbench.h"
#include "numerics/angles.h"
#include "sketching/sketch_fixtures.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::largestHeight;
using testing::recordingView;
using testing::toPixels;
using testing::vertexAt;
using testing::ViewLog;

//  (0,2) +---------------------------+ (4,2)
//        |    ---- fold 2 ----       |  y = 1.5
//        |    ---- fold 1 ----       |  y = 1.0
//        |    ---- fold 0 ----       |  y = 0.5
//  (0,0) +---------------------------+ (4,0)
class FoldSketch : public testing::RectanglePatchTest {
 protected:
  // The y of the fold vertices of fold `id` (-1 when it has none, NaN when they differ).
  double foldLine(int id) {
    const CSheetMesh& mesh = *scene().meshes[0];
    double y = -1;
    for (auto v : mesh.vertices()) {
      if (mesh.vertexFoldId(v) != id) continue;
      // -1 stands for no vertex found yet, which cannot clash with a real height because the sheet
      // spans y from 0 to 2. NaN fails the later comparisons, so a fold that is not level cannot
      // pass by accident.
      if (y != -1 && std::abs(mesh.uv(v).y() - y) > 1e-12) return std::nan("");
      y = mesh.uv(v).y();
    }
    return y;
  }
};

TEST_F(FoldSketch, NewFoldIsSelectedTakesTheCurrentAngleAndWidthAndFoldsTheSheet) {
  wb.renderOptions.showStroke3d = 1;
  ASSERT_TRUE(drawFold(1, kPi / 2, 0.4));
  const FoldStroke& stroke = scene().folds[0][0];
  EXPECT_EQ(stroke.angle, kPi / 2);
  EXPECT_EQ(stroke.width, 0.4);
  EXPECT_FALSE(stroke.closed);
  // The stroke carries one normal per point.
  EXPECT_EQ(stroke.normals.size(), stroke.points.size());
  EXPECT_EQ(scene().selectedFolds, std::vector<int>{0});
  const SheetPatch& sheet = *scene().sheetPatches[0];
  EXPECT_EQ(sheet.selectedFolds, std::vector<int>{0});
  EXPECT_EQ(sheet.foldAngles, std::vector<double>{kPi / 2});
  EXPECT_NEAR(foldLine(0), 1, 1e-12);
  // Folded by a right angle: the sheet rises well out of its plane.
  EXPECT_GT(largestHeight(*scene().meshes[0]), 0.3);
  // The view was redrawn once without fold hints (restored after) and the texture re-rendered.
  EXPECT_EQ(log.redraws, 1);
  EXPECT_EQ(log.foldHintWhileRedrawing, 0);
  EXPECT_EQ(wb.renderOptions.showFoldHint, 1);
  EXPECT_EQ(log.textureRenders, 1);
  EXPECT_EQ(capture.err(), "");
}

TEST_F(FoldSketch, StrokeOfFewerThanTwoPointsAddsNothing) {
  wb.renderOptions.showStroke3d = 1;
  // Comparing the address later shows that the mesh object was not replaced.
  const CSheetMesh* mesh = scene().meshes[0].get();
  for (const Polyline& stroke : {Polyline{}, Polyline{toPixels(Vec2(1, 1))}}) {
    EXPECT_FALSE(addFoldStroke(stroke, scene(), false, wb.sheetParams, view));
    EXPECT_TRUE(scene().folds[0].empty());
    EXPECT_EQ(scene().meshes[0].get(), mesh);
  }
  EXPECT_EQ(log.redraws, 0);
  EXPECT_EQ(log.textureRenders, 2);  // re-rendered also when nothing was added
}

TEST_F(FoldSketch, StrokeWithFreeEndsStaysInside) {
  ASSERT_TRUE(drawFold(1, 0.5));
  const CSheetMesh& mesh = *scene().meshes[0];
  for (const Vec2& end : {Vec2(1, 1), Vec2(3, 1)}) {
    // The stroke's ends must be vertices of the mesh themselves, inside the sheet: a fold with
    // free ends is not extended to the outline.
    const auto v = vertexAt(mesh, end, 1e-12);
    ASSERT_TRUE(v.is_valid());
    EXPECT_FALSE(mesh.is_boundary(v));
  }
  // The area stays 4 * 2 = 8, so inserting the fold neither lost nor doubled a piece of the sheet.
  EXPECT_NEAR(testing::uvArea(mesh), 8, 1e-9);
}

// The border vertices of the sheet where fold `id` meets the outline.
std::vector<Vec2> foldEndsOnTheBorder(const CSheetMesh& mesh, int id) {
  std::vector<Vec2> ends;
  for (auto v : mesh.vertices())
    if (mesh.vertexFoldId(v) == id && mesh.is_boundary(v)) ends.push_back(mesh.uv(v));
  // Mesh vertices come in no useful order; sorting by x puts the left end first, which the caller
  // relies on.
  std::sort(ends.begin(), ends.end(), [](const Vec2& a, const Vec2& b) { return a.x() < b.x(); });
  return ends;
}

//        (-1,1) - - +---------------------------+ - - (5,1)   drawn past both sides: cut at the
//                   |                           |             outline, the sheet keeps its area
//                   +-----------+   +-----------+
//                              (1,0)  (3,0)                   drawn out and back in: two folds
//                               :       :
//                            (1,-1) - (3,-1)
TEST_F(FoldSketch, AStrokeLeavingThePatchIsCutAtItsOutline) {
  // This test passes its strokes in directly, so it sets the angle itself. Both strokes below use
  // it.
  wb.sheetParams.currentFoldAngle = kPi / 2;
  // The stroke runs from x = -1 to x = 5, and the stored one must run from 0 to 4, with its new
  // ends on the left and right sides.
  ASSERT_TRUE(addFoldStroke(toPixels(Polyline{Vec2(-1, 1), Vec2(5, 1)}), scene(), false, wb.sheetParams, view));
  ASSERT_EQ(scene().folds[0].size(), 1u);
  const Polyline& points = scene().folds[0][0].points;
  EXPECT_LT((points.front() - Vec2(0, 1)).norm(), 1e-9);
  EXPECT_LT((points.back() - Vec2(4, 1)).norm(), 1e-9);
  for (const Vec2& p : points) EXPECT_TRUE(p.x() >= -1e-9 && p.x() <= 4 + 1e-9) << p.transpose();
  const CSheetMesh& mesh = *scene().meshes[0];
  EXPECT_NEAR(testing::uvArea(mesh), 8, 1e-9);
  const std::vector<Vec2> ends = foldEndsOnTheBorder(mesh, 0);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_LT((ends[0] - Vec2(0, 1)).norm(), 1e-9);
  EXPECT_LT((ends[1] - Vec2(4, 1)).norm(), 1e-9);
  EXPECT_EQ(capture.err(), "");

  // The stroke leaves through the bottom side at x = 1 and returns at x = 3. The stretch outside
  // is dropped, and the two pieces inside become folds 1 and 2, both selected.
  ASSERT_TRUE(addFoldStroke(toPixels(Polyline{Vec2(1, 0.5), Vec2(1, -1), Vec2(3, -1), Vec2(3, 0.5)}), scene(), false,
                            wb.sheetParams, view));
  ASSERT_EQ(scene().folds[0].size(), 3u);
  EXPECT_EQ(scene().selectedFolds, (std::vector<int>{1, 2}));
  EXPECT_NEAR(testing::uvArea(*scene().meshes[0]), 8, 1e-9);
  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    const Polyline& part = scene().folds[0][id].points;
    EXPECT_EQ(scene().folds[0][id].angle, kPi / 2);
    // The parts follow the stroke: down to the outline at x = 1, up from it at x = 3.
    const Vec2 onOutline = id == 1 ? part.back() : part.front();
    const Vec2 inside = id == 1 ? part.front() : part.back();
    EXPECT_LT((onOutline - Vec2(id == 1 ? 1 : 3, 0)).norm(), 1e-9);
    EXPECT_LT((inside - Vec2(id == 1 ? 1 : 3, 0.5)).norm(), 1e-9);
    // Each piece reaches the border at its cut end only; the other end stays free at y = 0.5.
    EXPECT_EQ(foldEndsOnTheBorder(*scene().meshes[0], id).size(), 1u);
  }
}

TEST_F(FoldSketch, OperationsWithoutASelectedPatchOnlyReport) {
  Workbench empty;
  ViewLog emptyLog;
  const SketchView emptyView = recordingView(empty.renderOptions, emptyLog);
  Scene& s = *empty.scene;
  // With an id in the selection, the message about the patch shows that the patch is checked
  // before the selection.
  s.selectedFolds = {0};
  EXPECT_FALSE(addFoldStroke(toPixels(Polyline{Vec2(0, 0), Vec2(1, 1)}), s, false, empty.sheetParams, emptyView));
  EXPECT_FALSE(deleteSelectedFolds(empty.sheetParams, s, emptyView));
  EXPECT_FALSE(clearInput(s));
  EXPECT_EQ(capture.err(), "no patch selected\nno patch selected\nno patch selected\n");
  EXPECT_TRUE(s.folds.empty());
}

TEST_F(FoldSketch, DeletingTheFirstOfThreeFoldsRenumbersTheOthers) {
  ASSERT_TRUE(drawFold(0.5, 0.3));
  ASSERT_TRUE(drawFold(1.0, 0.6));
  ASSERT_TRUE(drawFold(1.5, 0.9));
  // Drawing left the last fold selected, so the first one is chosen explicitly.
  scene().selectedFolds = {0};
  wb.renderOptions.showStroke3d = 1;
  log.textureRenders = 0;
  ASSERT_TRUE(deleteSelectedFolds(wb.sheetParams, scene(), view));

  ASSERT_EQ(scene().folds[0].size(), 2u);
  // The angles tell the folds apart: 0.3 is gone, and 0.6 and 0.9 move down to ids 0 and 1.
  EXPECT_EQ(scene().folds[0][0].angle, 0.6);
  EXPECT_EQ(scene().folds[0][1].angle, 0.9);
  EXPECT_EQ(scene().foldEdges.size(), 2u);
  EXPECT_TRUE(scene().selectedFolds.empty());
  const SheetPatch& sheet = *scene().sheetPatches[0];
  EXPECT_EQ(sheet.foldAngles, (std::vector<double>{0.6, 0.9}));
  EXPECT_TRUE(sheet.selectedFolds.empty());
  // Fold ids in the mesh follow: fold 0 is the old fold 1's line, fold 2 is gone.
  EXPECT_NEAR(foldLine(0), 1.0, 1e-12);
  EXPECT_NEAR(foldLine(1), 1.5, 1e-12);
  // -1 means that no vertex carries id 2 any more, so the old numbering left nothing behind in the
  // mesh.
  EXPECT_EQ(foldLine(2), -1);
  EXPECT_EQ(scene().meshes[0]->meshFoldEdges.size(), 2u);
  EXPECT_EQ(log.textureRenders, 1);
}

TEST_F(FoldSketch, DeletingSeveralFoldsKeepsTheRestInOrder) {
  // Each fold gets its height as its angle too, so a stroke and its line in the mesh can be
  // matched by one number.
  for (double y : {0.4, 0.8, 1.2, 1.6}) ASSERT_TRUE(drawFold(y, y));
  // The ids are given in descending order and are not neighbours, so the result must not depend on
  // how the selection is sorted. Folds 0 and 2 remain, at 0.4 and 1.2, and the latter becomes fold
  // 1.
  scene().selectedFolds = {3, 1};
  ASSERT_TRUE(deleteSelectedFolds(wb.sheetParams, scene(), view));
  ASSERT_EQ(scene().folds[0].size(), 2u);
  EXPECT_EQ(scene().folds[0][0].angle, 0.4);
  EXPECT_EQ(scene().folds[0][1].angle, 1.2);
  EXPECT_NEAR(foldLine(1), 1.2, 1e-12);
}

TEST_F(FoldSketch, DeleteWithoutAFittingSelectionChangesNothing) {
  ASSERT_TRUE(drawFold(1, 0.5));
  const CSheetMesh* mesh = scene().meshes[0].get();
  // With a single fold the one valid id is 0, so -1 and 1 lie just outside the range on either
  // side.
  const std::vector<int> selections[] = {{}, {7}, {-1, 1}};
  for (const auto& selection : selections) {
    capture.clear();
    scene().selectedFolds = selection;
    EXPECT_FALSE(deleteSelectedFolds(wb.sheetParams, scene(), view));
    EXPECT_EQ(capture.err(), "no sketch selected\n");
    EXPECT_EQ(scene().folds[0].size(), 1u);
    EXPECT_EQ(scene().meshes[0].get(), mesh);
    EXPECT_TRUE(scene().selectedFolds.empty());  // the stale ids are dropped
  }
}

TEST_F(FoldSketch, ClearInputRemovesFoldsAndArcsAndTheCommandLeavesTheSheetFlat) {
  ASSERT_TRUE(drawFold(0.5, 1.2));
  ASSERT_TRUE(drawFold(1.5, -0.8));
  scene().sewingArcs[0].push_back({Vec2(0, 0), Vec2(4, 0)});
  scene().sewing = std::make_unique<SewingState>();
  scene().sewing->seams.push_back(Seam{0, 1, true, 2, 3, false});
  // The sheet has to be clearly folded beforehand, or finding it flat at the end would prove
  // nothing.
  ASSERT_GT(largestHeight(*scene().meshes[0]), 0.1);
  const CSheetMesh* mesh = scene().meshes[0].get();
  // The count is kept besides the pointer, because a mesh rebuilt within the same object would
  // keep its address.
  const size_t vertices = mesh->n_vertices();

  const Command* command = findCommand("clearInput");
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->id, 32802);
  EXPECT_TRUE(command->run(wb, ""));

  EXPECT_TRUE(scene().folds[0].empty());
  EXPECT_TRUE(scene().sewingArcs[0].empty());
  // Seams join arcs, so they have to go together with the arcs; the sewing state itself stays.
  EXPECT_TRUE(scene().sewing->seams.empty());
  EXPECT_TRUE(scene().selectedFolds.empty());
  EXPECT_TRUE(scene().foldEdges.empty());
  // Four nodes are the corners of the rectangle: nothing that the folds added to the graph
  // remains.
  EXPECT_EQ(scene().graphNodes.size(), 4u);  // the outline graph
  // Not re-triangulated; no fold marks left, and the refold leaves the sheet flat.
  EXPECT_EQ(scene().meshes[0].get(), mesh);
  EXPECT_EQ(mesh->n_vertices(), vertices);
  // -1 marks a vertex that belongs to no fold. The vertices that the folds brought in stay in the
  // mesh as ordinary ones.
  for (auto v : mesh->vertices()) EXPECT_EQ(mesh->vertexFoldId(v), -1);
  EXPECT_TRUE(scene().sheetPatches[0]->foldAngles.empty());
  EXPECT_LT(largestHeight(*mesh), 1e-6);
}

TEST_F(FoldSketch, ClearInputCommandWithoutAPatchReports) {
  Workbench empty;
  EXPECT_FALSE(findCommand("clearInput")->run(empty, ""));
  EXPECT_EQ(capture.err(), "no patch selected\n");
}

}  // namespace
}  // namespace corvane
