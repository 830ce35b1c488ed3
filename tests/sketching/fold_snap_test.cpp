/*
 * Checks how the ends of a fold stroke attach to the border of a 4 x 2 patch, from the pointer
 * query to the rebuilt mesh. The query writes a pair of indices for the start or the end into the
 * scene and returns the position to mark. The stroke added next reads the pairs, moves its ends,
 * splits border curves where needed and resets the pairs, so a query has to run before the stroke
 * it is meant for. Later tests plant pairs that fit nothing, or another patch's graph, and check
 * that neither disturbs the selected patch.
 */
#include "sketching/fold_snap.h"

#include <gtest/gtest.h>

#include "meshing/patch_sheet.h"
#include "model/workbench.h"
#include "sketching/fold_sketch.h"
#include "sketching/sketch_fixtures.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::addRectanglePatch;
using testing::expectBorderCurvesMeetTheirNodes;
using testing::recordingView;
using testing::toPixels;
using testing::vertexAt;
using testing::ViewLog;

//  (0,2) 3 +-------------------------+ 2 (4,2)     graph nodes 0..3 at the corners,
//          |                         |             border curves resampled to 0.25:
//  (0,0) 0 +-------------------------+ 1 (4,0)     the bottom one has 18 points, 4/17 apart
class FoldSnap : public testing::RectanglePatchTest {
 protected:
  // Looks a node up by position, because splits and free ends add nodes to the graph. Returns -1
  // when none lies within 1e-9.
  int nodeAt(const Vec2& p) const {
    for (size_t k = 0; k < wb.scene->graphNodes.size(); ++k)
      if ((wb.scene->graphNodes[k] - p).norm() < 1e-9) return static_cast<int>(k);
    return -1;
  }
  // The border curve with both ends on the line y = `y`.
  int curveAlong(double y) const {
    for (size_t c = 0; c < wb.scene->borderCurves.size(); ++c)
      if (wb.scene->borderCurves[c].front().y() == y && wb.scene->borderCurves[c].back().y() == y)
        return static_cast<int>(c);
    return -1;
  }
  SketchHit snap(const Vec2& design, bool isStart) { return snapQuery(scene(), toPixels(design), isStart, view); }
  bool draw(const Polyline& design) { return addFoldStroke(toPixels(design), scene(), false, wb.sheetParams, view); }
};

// The scene's pair reads (node, -1) on a node, (curve, segment) on a border and (-1, -1) for a
// miss, so `nodeOrCurve` has two meanings, chosen by `onNode`. A miss has its own pointer as
// `target`, since the query hands an unsnapped position back unchanged.
struct SnapCase {
  const char* name;
  Vec2 pointer;
  bool isStart;
  bool found;
  Vec2 target;       // design position marked when found
  bool onNode;       // the pair names a node, else a border segment
  Vec2 nodeOrCurve;  // the node's position, or (y of the curve's line, segment index)
};

TEST_F(FoldSnap, QueryFindsNodesBeforeBorderSegments) {
  // The bottom side's 17 equal segments put x = 1.03 at 1.03 / 0.2353 = 4.38, hence in segment 4,
  // which runs from 0.941 to 1.176.
  const double step = 4.0 / 17;
  const SnapCase cases[] = {
      {"corner node", Vec2(0.05, 0.05), true, true, Vec2(0, 0), true, Vec2(0, 0)},
      {"end at corner", Vec2(3.96, 1.9), false, true, Vec2(4, 2), true, Vec2(4, 2)},
      {"bottom border", Vec2(1.03, 0.08), true, true, Vec2(1.03, 0), false, Vec2(0, std::floor(1.03 / step))},
      {"top border, end", Vec2(2.5, 1.93), false, true, Vec2(2.5, 2), false, Vec2(2, -1)},
      {"inside", Vec2(2, 1), true, false, Vec2(2, 1), false, Vec2()},
      {"just too far", Vec2(1.03, 0.13), true, false, Vec2(1.03, 0.13), false, Vec2()},
  };
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fill all four with 1 first: a miss then has to write -1 itself, and a write to the other
    // end's pair is noticed.
    scene().snapStart = scene().snapStartSeg = scene().snapEnd = scene().snapEndSeg = 1;
    const SketchHit hit = snap(c.pointer, c.isStart);
    EXPECT_EQ(hit.found, c.found);
    EXPECT_LT((hit.window - toPixels(c.target)).norm(), 1e-9);
    const int node = c.isStart ? scene().snapStart : scene().snapEnd;
    const int segment = c.isStart ? scene().snapStartSeg : scene().snapEndSeg;
    // The other end's pair is left alone.
    EXPECT_EQ(c.isStart ? scene().snapEnd : scene().snapStart, 1);
    if (!c.found) {
      EXPECT_EQ(node, -1);
      EXPECT_EQ(segment, -1);
    } else if (c.onNode) {
      EXPECT_EQ(node, nodeAt(c.nodeOrCurve));
      EXPECT_EQ(segment, -1);
    } else {
      EXPECT_EQ(node, curveAlong(c.nodeOrCurve.x()));
      // The top border row gives -1 for its segment, which leaves the number unchecked; the x
      // range below still has to contain the target.
      if (c.nodeOrCurve.y() >= 0) {
        EXPECT_EQ(segment, static_cast<int>(c.nodeOrCurve.y()));
      }
      const Polyline& curve = scene().borderCurves[node];
      const Vec2 a = curve[segment], b = curve[segment + 1];
      EXPECT_LE(std::min(a.x(), b.x()), c.target.x());
      EXPECT_GE(std::max(a.x(), b.x()), c.target.x());
    }
  }
}

TEST_F(FoldSnap, StrokeStartingOnTheBorderSplitsTheCurveAndGetsAMeshVertexThere) {
  const size_t nodes = scene().graphNodes.size(), edges = scene().borderEdges.size();
  // The query has to come first, as it leaves the pair that makes the stroke's start snap; the
  // stroke itself is drawn from the raw pointer position, 0.08 above the border.
  ASSERT_TRUE(snap(Vec2(1.03, 0.08), true).found);
  ASSERT_TRUE(draw({Vec2(1.03, 0.08), Vec2(1.03, 1)}));

  // One node at the snap point, one free end node; the bottom edge is now two.
  EXPECT_EQ(scene().graphNodes.size(), nodes + 2);
  EXPECT_EQ(scene().borderEdges.size(), edges + 1);
  expectBorderCurvesMeetTheirNodes(scene());
  const FoldStroke& stroke = scene().folds[0][0];
  EXPECT_LT((stroke.points.front() - Vec2(1.03, 0)).norm(), 1e-12);
  EXPECT_EQ(scene().foldEdges, (std::vector<IndexPair>{{nodeAt(stroke.points.front()), nodeAt(stroke.points.back())}}));
  EXPECT_EQ(scene().snapStart, -1);  // consumed

  const CSheetMesh& mesh = *scene().meshes[0];
  const auto start = vertexAt(mesh, stroke.points.front());
  ASSERT_TRUE(start.is_valid());
  EXPECT_TRUE(mesh.is_boundary(start));
  EXPECT_EQ(mesh.vertexFoldId(start), 0);
  // The free end stays inside the sheet.
  const auto end = vertexAt(mesh, Vec2(1.03, 1), 1e-12);
  ASSERT_TRUE(end.is_valid());
  EXPECT_FALSE(mesh.is_boundary(end));
  EXPECT_EQ(mesh.vertexFoldId(end), 0);
}

TEST_F(FoldSnap, BothEndsOnOneBorderCurveSplitItTwice) {
  // Drawn left to right and right to left: the second split lies after or before the first.
  for (const bool leftToRight : {true, false}) {
    SCOPED_TRACE(leftToRight ? "left to right" : "right to left");
    Workbench other;
    addRectanglePatch(other, 0, 0, 4, 2);
    ViewLog otherLog;
    const SketchView otherView = recordingView(other.renderOptions, otherLog);
    Scene& s = *other.scene;
    const Vec2 from = leftToRight ? Vec2(1, 0.05) : Vec2(3, 0.05), to = leftToRight ? Vec2(3, 0.05) : Vec2(1, 0.05);
    // Both pairs are taken while the bottom side is still one curve. The first split changes that
    // curve, so the second has to find its place in one of the halves, whichever way the stroke
    // was drawn.
    ASSERT_TRUE(snapQuery(s, toPixels(from), true, otherView).found);
    ASSERT_TRUE(snapQuery(s, toPixels(to), false, otherView).found);
    const size_t edges = s.borderEdges.size();
    ASSERT_TRUE(addFoldStroke(toPixels(Polyline{from, Vec2(2, 1), to}), s, false, other.sheetParams, otherView));

    EXPECT_EQ(s.borderEdges.size(), edges + 2);
    expectBorderCurvesMeetTheirNodes(s);
    // The bottom line is covered by three curves: 0..1, 1..3 and 3..4, each straight and monotone.
    std::vector<std::pair<double, double>> spans;
    for (const Polyline& curve : s.borderCurves) {
      bool bottom = true;
      for (const Vec2& p : curve) bottom = bottom && std::abs(p.y()) < 1e-12;
      if (!bottom) continue;
      // x has to grow in each piece even for the stroke drawn right to left: a split keeps the
      // direction of the border curve, not that of the stroke.
      for (size_t k = 1; k < curve.size(); ++k) EXPECT_GT(curve[k].x(), curve[k - 1].x());
      spans.emplace_back(curve.front().x(), curve.back().x());
    }
    std::sort(spans.begin(), spans.end());
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_NEAR(spans[0].first, 0, 1e-12);
    EXPECT_NEAR(spans[0].second, 1, 1e-12);
    EXPECT_NEAR(spans[1].second, 3, 1e-12);
    EXPECT_NEAR(spans[2].second, 4, 1e-12);
    const CSheetMesh& mesh = *s.meshes[0];
    for (const Vec2& end : {Vec2(1, 0), Vec2(3, 0)}) {
      const auto v = vertexAt(mesh, end, 1e-12);
      ASSERT_TRUE(v.is_valid());
      EXPECT_TRUE(mesh.is_boundary(v));
      EXPECT_EQ(mesh.vertexFoldId(v), 0);
    }
  }
}

TEST_F(FoldSnap, EndSnappedToANodeMovesOntoIt) {
  const size_t nodes = scene().graphNodes.size();
  ASSERT_TRUE(snap(Vec2(3.95, 1.95), false).found);
  ASSERT_TRUE(draw({Vec2(2, 1), Vec2(3.95, 1.95)}));
  EXPECT_EQ(scene().folds[0][0].points.back(), Vec2(4, 2));
  EXPECT_EQ(scene().foldEdges[0].second, nodeAt(Vec2(4, 2)));
  // Only the free start adds a node; the snapped end reuses the corner.
  EXPECT_EQ(scene().graphNodes.size(), nodes + 1);
  EXPECT_EQ(scene().meshes[0]->vertexFoldId(vertexAt(*scene().meshes[0], Vec2(4, 2))), 0);
}

TEST_F(FoldSnap, SnapPairsThatFitNoNodeOrSegmentCountAsFreeEnds) {
  // In turn: no such node, curve 0 without a segment 99, no such curve, and 4 as the first number
  // past the four sides 0 to 3.
  const std::pair<int, int> stale[] = {{99, -1}, {0, 99}, {99, 0}, {4, 0}};
  for (const auto& [node, segment] : stale) {
    SCOPED_TRACE(std::to_string(node) + ", " + std::to_string(segment));
    const size_t nodes = scene().graphNodes.size(), edges = scene().borderEdges.size();
    scene().snapStart = scene().snapEnd = node;
    scene().snapStartSeg = scene().snapEndSeg = segment;
    ASSERT_TRUE(draw({Vec2(1, 0.7), Vec2(3, 0.7)}));
    const FoldStroke& stroke = scene().folds[0].back();
    EXPECT_LT((stroke.points.front() - Vec2(1, 0.7)).norm(), 1e-12);
    EXPECT_LT((stroke.points.back() - Vec2(3, 0.7)).norm(), 1e-12);
    EXPECT_EQ(scene().graphNodes.size(), nodes + 2);
    EXPECT_EQ(scene().borderEdges.size(), edges);
    EXPECT_EQ(scene().snapStart, -1);
    EXPECT_EQ(scene().snapEndSeg, -1);
    // Clear the stroke so that the next case does not draw over it. Its nodes stay in the graph,
    // which is why the counts are taken anew in each pass.
    scene().folds[0].clear();
    scene().foldEdges.clear();
  }
}

// Loading a project leaves the last patch's graph in place while patch 0 is selected.
TEST_F(FoldSnap, OperationsOnAPatchWhoseGraphWasReplacedRebuildItFirst) {
  ASSERT_TRUE(draw({Vec2(1, 0.5), Vec2(3, 0.5)}));
  addRectanglePatch(wb, 10, 0, 12, 1);
  ASSERT_EQ(scene().graphPatch, 1);
  const CSheetMesh* other = scene().meshes[1].get();
  scene().selectedPatch = 0;

  // Snapping sees patch 0's corners.
  const SketchHit hit = snap(Vec2(0.05, 1.95), true);
  EXPECT_TRUE(hit.found);
  EXPECT_LT((hit.window - toPixels(Vec2(0, 2))).norm(), 1e-9);
  EXPECT_EQ(scene().graphPatch, 0);

  // Again with the other graph in place and a snap pair left over from it.
  buildPatchSheet(scene(), 1, wb.sheetParams);
  // Building the sheet can replace the mesh object, so the pointer is taken again; at the end it
  // shows that drawing on patch 0 left patch 1 alone.
  other = scene().meshes[1].get();
  // Curve 2, segment 1 could just as well exist in patch 0, so a range check would not catch this
  // pair. It has to be dropped with the graph it came from, or the stroke would start on the
  // border instead of at (1, 1.5).
  scene().snapStart = 2;
  scene().snapStartSeg = 1;
  ASSERT_TRUE(draw({Vec2(1, 1.5), Vec2(3, 1.5)}));
  const CSheetMesh& mesh = *scene().meshes[0];
  EXPECT_EQ(mesh.meshFoldEdges.size(), 2u);
  for (const auto& edges : mesh.meshFoldEdges) EXPECT_FALSE(edges.empty());
  EXPECT_LT((scene().folds[0][1].points.front() - Vec2(1, 1.5)).norm(), 1e-12);
  EXPECT_NEAR(testing::uvArea(mesh), 8, 1e-9);
  // Patch 1 lies at x from 10 to 12, so a vertex taken from its outline would break the 0 to 4
  // range.
  for (auto v : mesh.vertices()) {
    EXPECT_GE(mesh.uv(v).x(), -1e-12);
    EXPECT_LE(mesh.uv(v).x(), 4 + 1e-12);
  }
  EXPECT_EQ(scene().meshes[1].get(), other);
}

TEST_F(FoldSnap, RebuildingFromTheGraphOfAnotherPatchKeepsThePatchsOwnOutline) {
  ASSERT_TRUE(draw({Vec2(1, 0.5), Vec2(3, 0.5)}));
  addRectanglePatch(wb, 10, 0, 12, 1);
  // The graph describes patch 1 at this point while the rebuild is asked for patch 0. Patch 0's
  // graph has to be restored first, or the sheet would get the 2 x 1 outline.
  ASSERT_GT(rebuildSheetFromGraph(scene(), 0, wb.sheetParams), 0);
  const CSheetMesh& mesh = *scene().meshes[0];
  EXPECT_TRUE(vertexAt(mesh, Vec2(4, 2)).is_valid());
  EXPECT_FALSE(mesh.meshFoldEdges.empty());
  EXPECT_EQ(scene().graphPatch, 0);
}

}  // namespace
}  // namespace corvane
