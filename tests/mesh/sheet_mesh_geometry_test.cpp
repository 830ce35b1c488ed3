/*
 * Checks the geometric quantities of flat sheets against values computed separately in the tests:
 * the bounding box and its scales, areas, cotangent weights, mean edge length, and placement on a
 * base. Meshes come from a two-triangle box or the grid helper through buildQuiet. The comparisons
 * rely on face and vertex indices matching those of the input triangulation, which holds when no
 * point or triangle is dropped. Tests of resetting or placing steps first fill the mesh with wrong
 * values, so that a step that did nothing would fail.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mesh/apply_base.h"
#include "mesh/sheet_fixtures.h"
#include "mesh/sheet_mesh.h"
#include "params/sheet_params.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::gridTriangulation;
using VH = OpenMesh::VertexHandle;

// The capture swallows the line that the constructor prints and ends with this function, so the
// caller's own output is not affected.
CSheetMesh buildQuiet(const TriangulationResult& t, double reso = 1.0) {
  ConsoleCapture capture;
  return CSheetMesh(t, reso, SheetParams());
}

// Two triangles over the box [x0, x1] x [y0, y1]:
//   3---2
//   | / |
//   0---1
TriangulationResult box(double x0, double y0, double x1, double y1) {
  TriangulationResult t;
  t.points = {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)};
  t.pointMarkers = {0, 0, 0, 0};
  t.triangles = {{0, 1, 2}, {0, 2, 3}};
  return t;
}

TEST(SheetMeshGeometry, BoundingBoxWideningRule) {
  struct Case {
    const char* name;
    Vec2 lo, hi;
    Vec3 boxMin, boxMax;
    double uvScale;
  };
  // The padding is a tenth of the largest extent. z has no extent and gets it in each case; x or y
  // gets it, around its middle, when below 1 % of the largest extent. For 10 by 0.05 the limit is
  // 0.1, so y becomes 0.025 - 1 to 0.025 + 1. uvScale is one over the largest extent, 1 / 10 here.
  const Case cases[] = {
      {"square: only z widens", Vec2(0, 0), Vec2(2, 2), Vec3(0, 0, -0.2), Vec3(2, 2, 0.2), 0.5},
      {"thin in y", Vec2(0, 0), Vec2(10, 0.05), Vec3(0, 0.025 - 1, -1), Vec3(10, 0.025 + 1, 1), 0.1},
      {"thin in x", Vec2(1, -4), Vec2(1.02, 4), Vec3(1.01 - 0.8, -4, -0.8), Vec3(1.01 + 0.8, 4, 0.8), 0.125},
      {"y at exactly 1 %: kept", Vec2(0, 0), Vec2(8, 0.08), Vec3(0, 0, -0.8), Vec3(8, 0.08, 0.8), 0.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CSheetMesh mesh = buildQuiet(box(c.lo.x(), c.lo.y(), c.hi.x(), c.hi.y()));
    EXPECT_NEAR((mesh.bboxMin - c.boxMin).norm(), 0, 1e-12);
    EXPECT_NEAR((mesh.bboxMax - c.boxMax).norm(), 0, 1e-12);
    EXPECT_NEAR(mesh.uvScale, c.uvScale, 1e-12);
    // Uses the box after widening: for the case thin in y the diagonal is that of 10 by 2, not of
    // 10 by 0.05.
    EXPECT_NEAR(mesh.baseLength, 0.05 * (c.boxMax - c.boxMin).head<2>().norm(), 1e-12);
  }
}

// Cotangent of the angle at `at` between the edges to `a` and `b`, from atan2.
double cotAt(const Vec2& at, const Vec2& a, const Vec2& b) {
  const Vec2 u = a - at, v = b - at;
  // atan2 of cross and dot product gives a signed angle; the sign only tells the order of a and b,
  // so it is dropped.
  const double angle = std::atan2(u.x() * v.y() - u.y() * v.x(), u.dot(v));
  return 1 / std::tan(std::abs(angle));
}

TEST(SheetMeshGeometry, AreasAndCotangentWeightsAgreeWithAnIndependentComputation) {
  const TriangulationResult t = gridTriangulation(5, 4, 0.5, Vec2(-1, 2), 0.25);
  const CSheetMesh mesh = buildQuiet(t);
  // With no triangle dropped, face f is input triangle f, which the loop below depends on.
  ASSERT_EQ(mesh.n_faces(), t.triangles.size());

  // Face areas from the shoelace formula; vertex areas a third of their faces'.
  std::vector<double> vertexArea(t.points.size(), 0);
  double total = 0;
  for (size_t f = 0; f < t.triangles.size(); ++f) {
    const auto& tri = t.triangles[f];
    const Vec2 a = t.points[tri[0]], b = t.points[tri[1]], c = t.points[tri[2]];
    const double area = 0.5 * std::abs((b - a).x() * (c - a).y() - (b - a).y() * (c - a).x());
    EXPECT_NEAR(mesh.faceArea(OpenMesh::FaceHandle(static_cast<int>(f))), area, 1e-14);
    for (int v : tri) vertexArea[v] += area / 3;
    total += area;
  }
  EXPECT_NEAR(total, 2.5 * 2.0, 1e-12);
  for (auto v : mesh.vertices()) EXPECT_NEAR(mesh.vertexArea(v), vertexArea[v.idx()], 1e-14);

  for (auto h : mesh.halfedges()) {
    // A halfedge on the outside of the boundary has no triangle and so no opposite angle.
    if (!mesh.face_handle(h).is_valid()) continue;
    // The angle opposite the halfedge sits at the corner after its to-vertex.
    const auto at = mesh.to_vertex_handle(mesh.next_halfedge_handle(h));
    // The stored value is four times the cotangent: an angle of 45 degrees gives 4.
    const double expected = 4 * cotAt(t.points[at.idx()], t.points[mesh.from_vertex_handle(h).idx()],
                                      t.points[mesh.to_vertex_handle(h).idx()]);
    EXPECT_NEAR(mesh.halfedgeCot(h), expected, 1e-9 * (1 + std::abs(expected)));
  }
  for (auto e : mesh.edges()) {
    double sum = 0;
    for (int side = 0; side < 2; ++side) {
      const auto h = mesh.halfedge_handle(e, side);
      // An inner edge adds the values of both sides, a boundary edge has just one.
      if (mesh.face_handle(h).is_valid()) sum += mesh.halfedgeCot(h);
    }
    EXPECT_EQ(mesh.edgeCotWeight(e), sum);
  }
}

// For a linear function the weighted differences around an inner vertex of a flat mesh cancel
// exactly. At the boundary the ring is open and they need not, so those vertices are skipped.
TEST(SheetMeshGeometry, CotangentLaplacianOfALinearFunctionVanishesInside) {
  const TriangulationResult t = gridTriangulation(6, 5, 1.0, Vec2(3, -2), 0.3);
  const CSheetMesh mesh = buildQuiet(t);
  auto f = [](const CSheetMesh::Point& p) { return 2.5 * p[0] - 1.25 * p[1] + 7; };
  int interior = 0;
  for (auto v : mesh.vertices()) {
    if (mesh.is_boundary(v)) continue;
    ++interior;
    double laplacian = 0, weights = 0;
    for (auto h : mesh.voh_range(v)) {
      const double w = mesh.edgeCotWeight(mesh.edge_handle(h));
      laplacian += w * (f(mesh.point(mesh.to_vertex_handle(h))) - f(mesh.point(v)));
      weights += w;
    }
    // The tolerance grows with the sum of the weights, since the rounding error does too.
    EXPECT_NEAR(laplacian, 0, 1e-11 * weights) << v.idx();
  }
  // 6 by 5 cells have 7 by 6 vertices, of which 5 by 4 are inside; the count shows that the loop
  // did test something.
  EXPECT_EQ(interior, 5 * 4);
}

TEST(SheetMeshGeometry, MeanEdgeLengthResetAndUvToBase) {
  CSheetMesh mesh = buildQuiet(gridTriangulation(2, 1, 3.0));
  // 7 edges of length 3 (axis-aligned) and 2 diagonals of length 3 sqrt 2.
  mesh.updateMeanEdgeLength();
  // Replaces the reso of 1.0 given at construction by (21 + 8.485) / 9, about 3.276.
  EXPECT_NEAR(mesh.reso, (7 * 3.0 + 2 * 3 * std::sqrt(2.0)) / 9, 1e-12);

  mesh.uvToBase();
  for (auto v : mesh.vertices()) EXPECT_EQ(mesh.basePos(v), Vec3(mesh.uv(v).x(), mesh.uv(v).y(), 0));

  for (auto v : mesh.vertices()) {
    mesh.set_point(v, CSheetMesh::Point(9, 9, 9));
    mesh.vertexFoldId(v) = 3;
    mesh.foldTangent(v) = Vec2(1, 0);
  }
  for (auto e : mesh.edges()) mesh.edgeFoldId(e) = 3;
  mesh.sewPairs = {{0, 1, 2}};
  // Resetting also moves the vertices back to their uv position at height 0, so any shape the
  // sheet had is lost.
  mesh.resetFoldMarks();
  for (auto v : mesh.vertices()) {
    EXPECT_EQ(mesh.vertexFoldId(v), -1);
    EXPECT_EQ(mesh.foldTangent(v), Vec2::Zero());
    EXPECT_EQ(mesh.point(v), CSheetMesh::Point(mesh.uv(v).x(), mesh.uv(v).y(), 0));
  }
  for (auto e : mesh.edges()) EXPECT_EQ(mesh.edgeFoldId(e), -1);
  EXPECT_TRUE(mesh.sewPairs.empty());
}

TEST(SheetMeshGeometry, FlatBasePlacesTheSheetOnItsUvPlane) {
  TriangulationResult t = gridTriangulation(3, 2, 1.0, Vec2::Zero(), 0.2);
  CSheetMesh mesh = buildQuiet(t);
  BaseGrid empty;
  // No grid and a grid without rows both mean a flat base. The cast gives the two list entries one
  // type, without which the list would not compile.
  for (BaseGrid* grid : {static_cast<BaseGrid*>(nullptr), &empty}) {
    mesh.baseGrid = grid;
    mesh.flatBase = false;
    for (auto v : mesh.vertices()) mesh.set_point(v, CSheetMesh::Point(0, 0, 5));
    ASSERT_TRUE(applyBase(mesh));
    EXPECT_TRUE(mesh.flatBase);
    for (auto v : mesh.vertices()) {
      const Vec2 uv = mesh.uv(v);
      EXPECT_EQ(mesh.point(v), CSheetMesh::Point(uv.x(), uv.y(), 0));
      EXPECT_EQ(mesh.basePos(v), Vec3(uv.x(), uv.y(), 0));
      EXPECT_EQ(mesh.baseU(v), Vec3(1, 0, 0));
      EXPECT_EQ(mesh.baseV(v), Vec3(0, 1, 0));
      EXPECT_EQ(mesh.baseNormal(v), Vec3(0, 0, 1));
      EXPECT_EQ(mesh.normal(v), CSheetMesh::Normal(0, 0, 1));
    }
  }
  // A grid base lifts the sheet onto the grid (here the plane z = 1).
  BaseGrid curved = {{Vec3(0, 0, 1), Vec3(0, 1, 1)}, {Vec3(1, 0, 1), Vec3(1, 1, 1)}};
  mesh.baseGrid = &curved;
  EXPECT_TRUE(applyBase(mesh));
  // The flag follows the presence of a grid, not its shape: this one is a plane and still counts
  // as not flat.
  EXPECT_FALSE(mesh.flatBase);
  for (auto v : mesh.vertices()) EXPECT_NEAR(mesh.basePos(v).z(), 1, 1e-15);
}

}  // namespace
}  // namespace corvane
