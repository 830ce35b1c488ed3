/*
 * Constructs meshes from small triangulations and checks what the constructor derives: compacted
 * vertex numbering, fold ids on edges and vertices, fold tangents, sewing pairs and base lengths.
 * The integer markers in the input drive the results: in these cases segment marker 8888 + k puts
 * an edge on fold k, and points sharing 5555 + k form sewing arc k. Building from a triangulation
 * prints a "#.CV =" line, so a ConsoleCapture is set up before such a mesh; several tests also
 * compare that text.
 */
#include <gtest/gtest.h>

#include "mesh/sheet_fixtures.h"
#include "mesh/sheet_mesh.h"
#include "params/sheet_params.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::addFold;
using testing::ConsoleCapture;
using testing::gridTriangulation;
using VH = OpenMesh::VertexHandle;

// The fold id belongs to the undirected edge, so the order of a and b does not matter. A missing
// edge fails the expectation and gives -99, which matches none of the ids expected here (-1, 0,
// 2), and keeps the invalid handle away from edge_handle.
int edgeFold(const CSheetMesh& mesh, int a, int b) {
  const auto h = mesh.find_halfedge(mesh.vertex_handle(a), mesh.vertex_handle(b));
  EXPECT_TRUE(h.is_valid()) << a << "-" << b;
  return h.is_valid() ? mesh.edgeFoldId(mesh.edge_handle(h)) : -99;
}

TEST(SheetMeshBuild, EmptyConstructorInitialValues) {
  CSheetMesh mesh;
  EXPECT_EQ(mesh.n_vertices(), 0u);
  EXPECT_EQ(mesh.reso, 0);
  EXPECT_EQ(mesh.baseLength, 0);
  EXPECT_EQ(mesh.patternAnisoLength, 0);
  // Unlike the other lengths this one starts at 1e-6, the same floor that the constructor applies
  // in AnisotropyLengthsFollowBaseLength.
  EXPECT_EQ(mesh.widthAnisoLength, 1e-6);
  EXPECT_EQ(mesh.uvScale, 1);
  EXPECT_EQ(mesh.texAspectU, 1);
  EXPECT_EQ(mesh.texAspectV, 1);
  EXPECT_EQ(mesh.centerVertex, -1);
  EXPECT_EQ(mesh.baseGrid, nullptr);
  EXPECT_TRUE(mesh.flatBase);
  EXPECT_TRUE(mesh.has_vertex_normals() && mesh.has_vertex_colors() && mesh.has_face_normals());
  // Every property starts zeroed on a new vertex, however it is added.
  const VH v = mesh.addSheetVertex(Vec3(1, 2, 3));
  EXPECT_EQ(mesh.uv(v), Vec2::Zero());
  EXPECT_EQ(mesh.foldTangent(v), Vec2::Zero());
  // The exception to the zeroes: 0 is a real fold id, so "on no fold" has to be -1.
  EXPECT_EQ(mesh.vertexFoldId(v), -1);
  EXPECT_EQ(mesh.basePos(v), Vec3::Zero());
  EXPECT_EQ(mesh.baseNormal(v), Vec3::Zero());
  EXPECT_EQ(mesh.curvature(v).k1, 0);
  EXPECT_EQ(mesh.vertexScalar(v), 0);
}

// A point no triangle uses is dropped and every later index is renumbered.
//
//   2---3         point 1 is used by no triangle
//   | / |  1      triangles (0, 4, 3), (0, 3, 2); fold segment 0-3; arc points 4, 2
//   0---4
TEST(SheetMeshBuild, UnusedPointIsDroppedAndIndicesRenumbered) {
  TriangulationResult t;
  t.points = {Vec2(0, 0), Vec2(5, 5), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
  t.pointMarkers = {0, 0, 5555, 0, 5555};
  t.triangles = {{0, 4, 3}, {0, 3, 2}};
  t.segments = {{0, 3}};
  t.segmentMarkers = {8888};
  ConsoleCapture capture;
  CSheetMesh mesh(t, 0.5, SheetParams());
  ASSERT_EQ(mesh.n_vertices(), 4u);
  ASSERT_EQ(mesh.n_faces(), 2u);
  // The survivors keep their input order: points 0, 2, 3, 4 become vertices 0, 1, 2, 3.
  const Vec2 expected[] = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(mesh.uv(VH(i)), expected[i]) << i;
    EXPECT_EQ(mesh.point(VH(i)), CSheetMesh::Point(expected[i].x(), expected[i].y(), 0)) << i;
  }
  // Segment 0-3 is looked up as edge 0-2, because input point 3 is now vertex 2.
  EXPECT_EQ(edgeFold(mesh, 0, 2), 0);
  EXPECT_EQ(mesh.meshFoldEdges.size(), 1u);
  // The arc runs through input points 2 and 4, now vertices 1 and 3.
  ASSERT_EQ(mesh.sewPairs.size(), 1u);
  EXPECT_EQ(mesh.sewPairs[0], (SewPair{1, 3, 0}));
  EXPECT_EQ(mesh.reso, 0.5);
}

//   6---7---8
//   | / | / |
//   3---4---5      fold 0: 3-4-5 (horizontal), fold 2: 1-4-7 (vertical) when crossing
//   | / | / |
//   0---1---2
TEST(SheetMeshBuild, FoldSegmentsMarkEdgesVerticesAndTangents) {
  TriangulationResult t = gridTriangulation(2, 2);
  // Segments in both directions: the tangents of the middle vertex must still add up.
  t.segments = {{3, 4}, {5, 4}};
  t.segmentMarkers = {8888, 8888};
  ConsoleCapture capture;
  CSheetMesh mesh(t, 1.0, SheetParams());
  // The printed number is the count of vertices on a fold, here 3, 4 and 5.
  EXPECT_EQ(capture.out(), "#.CV =  3\n");
  for (int v : {3, 4, 5}) {
    EXPECT_EQ(mesh.vertexFoldId(VH(v)), 0) << v;
    // Only the axis is fixed, not the sign. At vertex 4 the segments point along (1, 0) and (-1,
    // 0); added as they stand they would cancel to zero, so a unit result shows they were aligned
    // first.
    EXPECT_NEAR(std::abs(mesh.foldTangent(VH(v)).x()), 1.0, 1e-15) << v;
    EXPECT_EQ(mesh.foldTangent(VH(v)).y(), 0) << v;
  }
  for (int v : {0, 1, 2, 6, 7, 8}) {
    EXPECT_EQ(mesh.vertexFoldId(VH(v)), -1) << v;
    EXPECT_EQ(mesh.foldTangent(VH(v)), Vec2::Zero()) << v;
  }
  EXPECT_EQ(edgeFold(mesh, 3, 4), 0);
  EXPECT_EQ(edgeFold(mesh, 4, 5), 0);
  EXPECT_EQ(edgeFold(mesh, 1, 4), -1);
  EXPECT_EQ(edgeFold(mesh, 0, 4), -1);
  ASSERT_EQ(mesh.meshFoldEdges.size(), 1u);
  std::vector<int> expected = {mesh.edge_handle(mesh.find_halfedge(VH(3), VH(4))).idx(),
                               mesh.edge_handle(mesh.find_halfedge(VH(4), VH(5))).idx()};
  // The mesh keeps each fold's edge indices in ascending order. The indices depend on the order in
  // which faces were added, so they are looked up and sorted rather than written as numbers.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(mesh.meshFoldEdges[0], expected);
  EXPECT_EQ(mesh.foldWidthFactors, std::vector<double>{0.0});
  EXPECT_TRUE(mesh.sewPairs.empty());
}

// A crossing has no single fold or direction to report, so the shared vertex gets the id -2 and no
// tangent, while the other vertices of both folds keep their own id.
TEST(SheetMeshBuild, VertexOnTwoFoldsIsMinusTwoWithZeroTangent) {
  TriangulationResult t = gridTriangulation(2, 2);
  addFold(t, {3, 4, 5}, 0);
  addFold(t, {1, 4, 7}, 2);
  ConsoleCapture capture;
  CSheetMesh mesh(t, 1.0, SheetParams());
  // Vertices 1, 3, 4, 5 and 7: the crossing is counted once.
  EXPECT_EQ(capture.out(), "#.CV =  5\n");
  EXPECT_EQ(mesh.vertexFoldId(VH(4)), -2);
  EXPECT_EQ(mesh.foldTangent(VH(4)), Vec2::Zero());
  EXPECT_EQ(mesh.vertexFoldId(VH(1)), 2);
  EXPECT_EQ(mesh.foldTangent(VH(7)), Vec2(0, 1));
  EXPECT_EQ(edgeFold(mesh, 4, 7), 2);
  // Fold ids run 0 ... 2, fold 1 has no edges.
  ASSERT_EQ(mesh.meshFoldEdges.size(), 3u);
  EXPECT_EQ(mesh.meshFoldEdges[0].size(), 2u);
  EXPECT_TRUE(mesh.meshFoldEdges[1].empty());
  EXPECT_EQ(mesh.meshFoldEdges[2].size(), 2u);
  EXPECT_EQ(mesh.foldWidthFactors.size(), 3u);
}

// A fold end whose single segment is short still gets a unit tangent unless it is at most 1e-6.
TEST(SheetMeshBuild, ShortFoldSegmentTangent) {
  struct Case {
    const char* name;
    double length;
    bool unit;
  };
  for (const Case& c : {Case{"long", 0.5, true}, Case{"short", 1e-5, true}, Case{"degenerate", 5e-7, false}}) {
    SCOPED_TRACE(c.name);
    //   2
    //   | \        segment 0-1 is fold 0, length `length` along (3, 4) / 5
    //   0---1
    TriangulationResult t;
    // The third point is perpendicular to the segment at distance 1, so the triangle has area
    // length / 2 and stays counter-clockwise even for the shortest case.
    t.points = {Vec2(0, 0), c.length * Vec2(0.6, 0.8), Vec2(-0.8, 0.6)};
    t.pointMarkers = {0, 0, 0};
    t.triangles = {{0, 1, 2}};
    t.segments = {{1, 0}};
    t.segmentMarkers = {8888};
    ConsoleCapture capture;
    CSheetMesh mesh(t, 1.0, SheetParams());
    for (int v : {0, 1}) {
      const Vec2 tangent = mesh.foldTangent(VH(v));
      if (c.unit)
        EXPECT_NEAR((tangent.cwiseAbs() - Vec2(0.6, 0.8)).norm(), 0, 1e-12) << v;
      else
        EXPECT_EQ(tangent, Vec2::Zero()) << v;
    }
  }
}

TEST(SheetMeshBuild, SewingArcsPairConsecutivePointsArcByArc) {
  //   6---7---8
  //   |   |   |     arc 1: points 0, 2, 8 (markers 5556); arc 0: points 6, 3 (markers 5555)
  //   3---4---5     marker 8888 on a point means nothing to the mesh
  //   |   |   |
  //   0---1---2
  TriangulationResult t = gridTriangulation(2, 2);
  t.pointMarkers = {5556, 8888, 5556, 5555, 0, 0, 5555, 0, 5556};
  ConsoleCapture capture;
  CSheetMesh mesh(t, 1.0, SheetParams());
  // Points of one arc are linked in ascending index order, and n points give n - 1 pairs: the arc
  // is not closed. Lower markers come first. The third member is 0 for both arcs, so it is not the
  // arc number.
  const std::vector<SewPair> expected = {{3, 6, 0}, {0, 2, 0}, {2, 8, 0}};
  EXPECT_EQ(mesh.sewPairs, expected);
  EXPECT_EQ(capture.out(), "#.CV =  0\n");
}

// Records that name missing or dropped points are left out instead of indexing past the lists.
TEST(SheetMeshBuild, RecordsNamingMissingPointsAreSkipped) {
  TriangulationResult t = gridTriangulation(1, 1);  // points 0 1 2 3, triangles (0 1 3) (0 3 2)
  t.points.push_back(Vec2(7, 7));                   // point 4: on no triangle
  t.pointMarkers = {5555, 5555, 0, 0, 5555};        // the arc's last point is dropped
  t.triangles.push_back({0, 3, 9});
  t.triangles.push_back({-1, 1, 2});
  // In turn: an end that was dropped, an end past the list, a valid segment whose marker 8890
  // means fold 2, and a segment without a marker.
  t.segments = {{0, 4}, {1, 12}, {0, 3}, {2, 2}};
  t.segmentMarkers = {8888, 8889, 8890};  // one marker short: the last segment has none
  ConsoleCapture capture;
  CSheetMesh mesh(t, 1.0, SheetParams());
  EXPECT_EQ(mesh.n_vertices(), 4u);
  EXPECT_EQ(mesh.n_faces(), 2u);
  // The arc names points 0, 1 and 4. With point 4 gone the pair 1-4 cannot be formed, which leaves
  // 0-1.
  EXPECT_EQ(mesh.sewPairs, (std::vector<SewPair>{{0, 1, 0}}));
  EXPECT_EQ(edgeFold(mesh, 0, 3), 2);
  EXPECT_EQ(mesh.vertexFoldId(VH(1)), -1);
  EXPECT_EQ(mesh.vertexFoldId(VH(2)), -1);
  // The list reaches up to the highest id in use, so fold 2 alone gives three entries, the first
  // two without edges.
  EXPECT_EQ(mesh.meshFoldEdges.size(), 3u);
  EXPECT_EQ(capture.out(), "#.CV =  2\n");
}

TEST(SheetMeshBuild, AnisotropyLengthsFollowBaseLength) {
  SheetParams params;
  params.patternAniso = 4;
  params.widthAniso = 0.5;
  ConsoleCapture capture;
  CSheetMesh mesh(gridTriangulation(3, 4), 1.0, params);
  // A 3 by 4 sheet has the diagonal 5, so baseLength is 0.05 * 5 = 0.25.
  EXPECT_DOUBLE_EQ(mesh.baseLength, 0.05 * 5);
  EXPECT_DOUBLE_EQ(mesh.patternAnisoLength, 4 * 0.25);
  EXPECT_DOUBLE_EQ(mesh.widthAnisoLength, 0.5);
  params.widthAniso = 1e-9;
  CSheetMesh tiny(gridTriangulation(3, 4), 1.0, params);
  EXPECT_EQ(tiny.widthAnisoLength, 1e-6);
}

// The one point lies on no triangle and is dropped, so its arc marker yields no pair and no centre
// vertex is chosen.
TEST(SheetMeshBuild, EmptyTriangulationGivesEmptyMesh) {
  TriangulationResult t;
  t.points = {Vec2(0, 0)};
  t.pointMarkers = {5555};
  ConsoleCapture capture;
  CSheetMesh mesh(t, 1.0, SheetParams());
  EXPECT_EQ(mesh.n_vertices(), 0u);
  EXPECT_EQ(mesh.centerVertex, -1);
  EXPECT_TRUE(mesh.sewPairs.empty());
  EXPECT_EQ(capture.out(), "#.CV =  0\n");
}

TEST(SheetMeshBuild, CopiesCarryEveryPropertyAndAnswerQueries) {
  ConsoleCapture capture;
  TriangulationResult t = gridTriangulation(2, 2);
  addFold(t, {3, 4, 5}, 0);
  CSheetMesh mesh(t, 1.0, SheetParams());
  double w[3];
  // The query runs before the copy, so the copy is taken from a mesh that has already answered
  // one. The point lies strictly inside a triangle (below the diagonal of the first cell), so the
  // face is unambiguous.
  ASSERT_GE(mesh.locateFace(Vec2(0.3, 0.2), w, false), 0);
  const CSheetMesh copy = mesh;
  EXPECT_EQ(copy.n_faces(), mesh.n_faces());
  EXPECT_EQ(copy.vertexFoldId(VH(4)), 0);
  EXPECT_EQ(copy.uv(VH(8)), Vec2(2, 2));
  EXPECT_EQ(copy.locateFace(Vec2(0.3, 0.2), w, false), mesh.locateFace(Vec2(0.3, 0.2), w, false));
}

}  // namespace
}  // namespace corvane
