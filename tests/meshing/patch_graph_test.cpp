/*
 * The graph built from a patch's outline, folds and sewing arcs is checked here, as it is stored
 * in a `Scene`. Each test fills a scene with one patch, then calls `buildOutlineGraph` for the
 * outline and holes alone or `buildPatchGraph` when folds take part, and reads back nodes, edges
 * and curves. The folds and outlines in the scene may be changed by these calls. The last test
 * carries on through `computeMarkers` and `assembleTriangulation` into a `Triangulator`, to see
 * that the markers survive the whole path.
 */
#include "meshing/patch_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "mesh/triangulation_result.h"
#include "meshing/patch_sheet.h"
#include "meshing/triangulator.h"
#include "model/scene.h"

namespace corvane {
namespace {

// One patch with the given outer loop (and holes, stored closed), folds and arcs.
Scene patchScene(const std::vector<Polyline>& loops, double reso, const std::vector<FoldStroke>& folds = {},
                 const std::vector<Polyline>& arcs = {}) {
  // Each per-patch list gets exactly one entry, so index 0 means the same patch in all of them.
  Scene scene;
  scene.reso = reso;
  scene.outlines.push_back(loops);
  scene.folds.push_back(folds);
  scene.sewingArcs.push_back(arcs);
  return scene;
}

// Sets the points only; the normals are expected to be filled in when the patch graph is built.
FoldStroke openStroke(const Vec2& a, const Vec2& b) {
  FoldStroke stroke;
  stroke.points = {a, b};
  return stroke;
}

// The first point is not repeated at the end, unlike in the hole loops, which are stored closed.
Polyline circleLoop(int n, double radius) {
  Polyline loop;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    loop.push_back(radius * Vec2(std::cos(a), std::sin(a)));
  }
  return loop;
}

const Polyline kSquare{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};

// Border curves chain up: each ends where the next begins, at the nodes of its edge.
void expectConsistentBorder(const Scene& scene) {
  // Edge e and curve e describe the same piece of border, so the lists must have equal length
  // before they are indexed together.
  ASSERT_EQ(scene.borderEdges.size(), scene.borderCurves.size());
  for (size_t e = 0; e < scene.borderEdges.size(); ++e) {
    const auto& curve = scene.borderCurves[e];
    ASSERT_GE(curve.size(), 2u);
    EXPECT_LT((curve.front() - scene.graphNodes[scene.borderEdges[e].first]).norm(), 1e-12);
    EXPECT_LT((curve.back() - scene.graphNodes[scene.borderEdges[e].second]).norm(), 1e-12);
    // The small allowance absorbs rounding where a step is exactly the resolution.
    for (size_t k = 1; k < curve.size(); ++k) EXPECT_LE((curve[k] - curve[k - 1]).norm(), scene.reso + 1e-12);
  }
}

TEST(PatchGraph, OutlineGraphSplitsAtCorners) {
  struct Case {
    const char* name;
    Polyline loop;
    std::vector<Vec2> nodes;
  };
  // Each vertex turns by only 22.5 degrees, which is not treated as a corner. The nodes expected
  // instead are vertex 0 and the opposite vertex 8.
  const Polyline circle = circleLoop(16, 1);
  // A teardrop: one sharp tip at vertex 0, a smooth arc of 15-degree steps elsewhere.
  Polyline drop{Vec2(2, 0)};
  // These are 21 points, 22 with the tip, so `drop[11]` is the one at 180 degrees. With the tip as
  // its only node, the border would be one edge from that node to itself; a second node halfway
  // round splits it.
  for (int degrees = 30; degrees <= 330; degrees += 15)
    drop.push_back(Vec2(std::cos(degrees * std::numbers::pi / 180), std::sin(degrees * std::numbers::pi / 180)));
  const Case cases[] = {
      {"square", kSquare, {kSquare[0], kSquare[1], kSquare[2], kSquare[3]}},
      {"circle-like", circle, {circle[0], circle[8]}},
      {"one sharp corner", drop, {drop[0], drop[drop.size() / 2]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene = patchScene({c.loop}, 0.1);
    // Any value other than -1 will do here: it makes the reset by `buildOutlineGraph` visible
    // below.
    scene.snapStart = scene.snapEndSeg = 3;
    buildOutlineGraph(0, scene);
    // Compared exactly, so nodes must be unchanged copies of loop vertices, in loop order.
    EXPECT_EQ(scene.graphNodes, c.nodes);
    EXPECT_EQ(scene.borderEdges.size(), c.nodes.size());
    expectConsistentBorder(scene);
    EXPECT_EQ(scene.snapStart, -1);
    EXPECT_EQ(scene.snapEndSeg, -1);
  }
}

TEST(PatchGraph, HoleLoopsGetSeedsAndStayClosed) {
  const Polyline outer{Vec2(0, 0), Vec2(4, 0), Vec2(4, 4), Vec2(0, 4)};
  const Polyline hole{Vec2(1, 1), Vec2(2, 1), Vec2(2, 2), Vec2(1, 2), Vec2(1, 1)};
  Polyline reversed = hole;
  std::reverse(reversed.begin(), reversed.end());
  // The seed has to fall inside the hole whichever way the loop runs.
  for (const Polyline& h : {hole, reversed}) {
    Scene scene = patchScene({outer, h}, 0.2);
    buildOutlineGraph(0, scene);
    ASSERT_EQ(scene.holeSeeds.size(), 1u);
    const Vec2 seed = scene.holeSeeds[0];
    EXPECT_TRUE(seed.x() > 1 && seed.x() < 2 && seed.y() > 1 && seed.y() < 2) << seed.transpose();
    // The stored hole keeps its four corners and the repeated first point.
    EXPECT_EQ(scene.outlines[0][1].size(), 5u);
    EXPECT_EQ(scene.outlines[0][1].front(), scene.outlines[0][1].back());
  }
}

const Polyline kBig{Vec2(0, 0), Vec2(4, 0), Vec2(4, 4), Vec2(0, 4)};

TEST(PatchGraph, FoldEndsWithinHalfResolutionShareANode) {
  // The two ends are about 0.072 apart, under half the resolution (0.1). They meet at their
  // midpoint (2.03, 2.02), and the strokes themselves must be moved there too, not just the node.
  Scene scene = patchScene({kBig}, 0.2, {openStroke(Vec2(1, 1), Vec2(2, 2)), openStroke(Vec2(2.06, 2.04), Vec2(3, 1))});
  buildPatchGraph(0, scene);
  ASSERT_EQ(scene.foldEdges.size(), 2u);
  const int shared = scene.foldEdges[0].second;
  EXPECT_EQ(scene.foldEdges[1].first, shared);
  EXPECT_LT((scene.graphNodes[shared] - Vec2(2.03, 2.02)).norm(), 1e-12);
  EXPECT_LT((scene.folds[0][0].points.back() - Vec2(2.03, 2.02)).norm(), 1e-12);
  EXPECT_LT((scene.folds[0][1].points.front() - Vec2(2.03, 2.02)).norm(), 1e-12);
  EXPECT_EQ(scene.graphNodes.size(), 3u + 4u);  // three fold nodes, four corners
  expectConsistentBorder(scene);
  // Strokes are resampled and carry one unit normal per point.
  for (const FoldStroke& stroke : scene.folds[0]) {
    ASSERT_EQ(stroke.normals.size(), stroke.points.size());
    for (const Vec2& n : stroke.normals) EXPECT_NEAR(n.norm(), 1, 1e-12);
    for (size_t k = 1; k < stroke.points.size(); ++k) EXPECT_LE((stroke.points[k] - stroke.points[k - 1]).norm(), 0.2);
  }
}

TEST(PatchGraph, FoldEndNearTheOutlineBecomesABorderNode) {
  // The end lies 0.06 above the bottom side and is expected to drop straight onto it, at (2.5, 0).
  Scene scene = patchScene({kBig}, 0.2, {openStroke(Vec2(2, 2), Vec2(2.5, 0.06))});
  buildPatchGraph(0, scene);
  const int end = scene.foldEdges[0].second;
  EXPECT_LT((scene.graphNodes[end] - Vec2(2.5, 0)).norm(), 1e-12);
  EXPECT_EQ(scene.borderEdges.size(), 5u);  // the bottom side is split at the fold node
  int touching = 0;
  for (const auto& [a, b] : scene.borderEdges) touching += (a == end) + (b == end);
  // One border edge arrives at the node and one leaves it, so the border really passes through the
  // fold end.
  EXPECT_EQ(touching, 2);
  expectConsistentBorder(scene);
}

TEST(PatchGraph, FoldNodeMergesWithACornerWithinAQuarterResolution) {
  // The end is 0.03 from the left side and 0.04 from the bottom, so it goes to the nearer left
  // side first. The corner is then 0.04 away, within a quarter of the resolution (0.05).
  Scene scene = patchScene({kBig}, 0.2, {openStroke(Vec2(1, 1), Vec2(0.03, 0.04))});
  buildPatchGraph(0, scene);
  const int foldNode = scene.foldEdges[0].second;
  // The end snapped to the left side at (0, 0.04), then met the corner (0, 0) half-way.
  EXPECT_LT((scene.graphNodes[foldNode] - Vec2(0, 0.02)).norm(), 1e-12);
  EXPECT_EQ(scene.borderEdges.size(), 4u);
  // The fold end and the corner keep separate node entries at one position. The search therefore
  // skips the fold's own index to find the corner's, and the border still has four edges.
  int cornerNode = -1;
  for (int n = 0; n < static_cast<int>(scene.graphNodes.size()); ++n)
    if (n != foldNode && (scene.graphNodes[n] - Vec2(0, 0.02)).norm() < 1e-12) cornerNode = n;
  ASSERT_GE(cornerNode, 0) << "the border runs through the corner node at the same place";
  int touching = 0;
  for (const auto& [a, b] : scene.borderEdges) touching += (a == cornerNode) + (b == cornerNode);
  EXPECT_EQ(touching, 2);
  expectConsistentBorder(scene);
}

//   +---------------------------+      arc 0: two points on the bottom border
//   |   fold 0 ====  fold 1 === |      arc 1: two points on fold 1
//   +---------------------------+
TEST(PatchGraph, MarkersReachTheTriangulation) {
  FoldStroke closed;
  // A closed stroke lists its corners once; the side from the last point back to the first is
  // implied.
  closed.closed = true;
  closed.points = {Vec2(1, 2.5), Vec2(1.5, 2.5), Vec2(1.5, 3), Vec2(1, 3)};
  // The arc points are chosen to fall on resampled points. Fold 1 is cut into 8 pieces of 0.1875,
  // so 2.375 and 2.75 are its points 2 and 4; on the bottom side, steps of 0.2 put 0.8 and 1.6 at
  // points 4 and 8.
  Scene scene =
      patchScene({kBig}, 0.2, {openStroke(Vec2(0.5, 1), Vec2(1.5, 1)), openStroke(Vec2(2, 1), Vec2(3.5, 1)), closed},
                 {{Vec2(0.8, 0), Vec2(1.6, 0)}, {Vec2(2.375, 1), Vec2(2.75, 1)}});
  buildPatchGraph(0, scene);
  // Runs between building the graph and assembling the input, so that the triangulator receives
  // points and segments with their markers.
  computeMarkers(0, scene);
  Triangulator t;
  assembleTriangulation(0, scene, t);
  ASSERT_TRUE(t.compute());
  const TriangulationResult& r = t.result();
  std::map<int, int> segmentsPerFold;
  // Fold segments carry the base plus the fold's index; border segments have smaller markers and
  // are skipped.
  for (size_t s = 0; s < r.segments.size(); ++s)
    if (r.segmentMarkers[s] >= kFoldMarkerBase) ++segmentsPerFold[r.segmentMarkers[s] - kFoldMarkerBase];
  EXPECT_EQ(segmentsPerFold[0], 5);  // length 1 at reso 0.2: five pieces of exactly reso
  EXPECT_EQ(segmentsPerFold[1], 8);  // length 1.5: ceil(7.5) pieces, two of them on arc 1
  // Each side is 0.5 long, and ceil(0.5 / 0.2) gives 3 pieces.
  EXPECT_EQ(segmentsPerFold[2], 4 * 3) << "a closed fold's closing side is cut like its other sides";
  // Every arc point lies on a triangulation point that carries its arc's marker.
  for (int a = 0; a < 2; ++a)
    for (const Vec2& q : scene.sewingArcs[0][a]) {
      // Position and marker must match on the same point; a marker on a neighbouring point does
      // not count.
      bool found = false;
      for (size_t p = 0; p < r.points.size(); ++p)
        found |= (r.points[p] - q).norm() < 1e-9 && r.pointMarkers[p] == kSewArcMarkerBase + a;
      EXPECT_TRUE(found) << "arc " << a << " point " << q.transpose();
    }
}

}  // namespace
}  // namespace corvane
