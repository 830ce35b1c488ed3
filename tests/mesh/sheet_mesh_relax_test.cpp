/*
 * Smoothing of the uv during mesh construction is checked against the input points of a small grid
 * with a fold. `SmoothIter` sets the number of sweeps, and the grid leaves just six vertices free
 * to move. One test checks what must stay fixed for several sweep counts; the other recomputes a
 * single sweep from the triangle list.
 */
#include <gtest/gtest.h>

#include <set>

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

// A 4 x 4 jittered grid with fold 0 along row 2 (points 10 ... 14):
//
//   20--21--22--23--24
//   |   |   |   |   |
//   15--16--17--18--19
//   |   |   |   |   |
//   10==11==12==13==14     fold 0
//   |   |   |   |   |
//   5---6---7---8---9
//   |   |   |   |   |
//   0---1---2---3---4
TriangulationResult foldedGrid() {
  TriangulationResult t = gridTriangulation(4, 4, 1.0, Vec2::Zero(), 0.2);
  addFold(t, {10, 11, 12, 13, 14}, 0);
  return t;
}

// Neighbours of every point, from the triangle list alone.
std::vector<std::set<int>> neighbours(const TriangulationResult& t) {
  // An inner edge is met from both of its triangles; the sets keep each neighbour once, so none
  // counts double in the mean.
  std::vector<std::set<int>> result(t.points.size());
  for (const auto& tri : t.triangles)
    for (int k = 0; k < 3; ++k) {
      result[tri[k]].insert(tri[(k + 1) % 3]);
      result[tri[(k + 1) % 3]].insert(tri[k]);
    }
  return result;
}

bool onGridBoundary(int index) {
  // Points are numbered row by row, five to a row: 13 is column 3, row 2.
  const int i = index % 5, j = index / 5;
  return i == 0 || j == 0 || i == 4 || j == 4;
}

TEST(SheetMeshRelax, BoundaryAndFoldVerticesKeepTheirUvExactly) {
  const TriangulationResult t = foldedGrid();
  for (int sweeps : {0, 1, 2, 7}) {
    SCOPED_TRACE(sweeps);
    SheetParams params;
    params.SmoothIter = sweeps;
    ConsoleCapture capture;
    CSheetMesh mesh(t, 1.0, params);
    int moved = 0;
    for (int v = 0; v < 25; ++v) {
      const bool fixed = onGridBoundary(v) || (v >= 10 && v <= 14);
      if (fixed)
        EXPECT_EQ(mesh.uv(VH(v)), t.points[v]) << v;  // bit for bit
      else if (mesh.uv(VH(v)) != t.points[v])
        ++moved;
      // The points stay where the triangulation put them; only uv relaxes.
      EXPECT_EQ(mesh.point(VH(v)), CSheetMesh::Point(t.points[v].x(), t.points[v].y(), 0)) << v;
    }
    // Of the 9 inner points, 11, 12 and 13 lie on the fold, which leaves 6 that move.
    EXPECT_EQ(moved, sweeps == 0 ? 0 : 6);
  }
}

TEST(SheetMeshRelax, OneSweepMovesFreeVerticesToTheMeanOfTheirNeighbours) {
  const TriangulationResult t = foldedGrid();
  const auto rings = neighbours(t);
  SheetParams params;
  params.SmoothIter = 1;
  ConsoleCapture capture;
  CSheetMesh mesh(t, 1.0, params);
  for (int v : {6, 7, 8, 16, 17, 18}) {
    Vec2 mean = Vec2::Zero();
    // The mean uses the input positions even for neighbours that move too, such as 6 and 7. A
    // sweep must therefore read the positions from before it started, not ones it has already
    // updated.
    for (int w : rings[v]) mean += t.points[w];
    mean /= static_cast<double>(rings[v].size());
    EXPECT_NEAR((mesh.uv(VH(v)) - mean).norm(), 0, 1e-14) << v;
  }
  // Face centres follow the relaxed uv.
  for (auto f : mesh.faces()) {
    Vec2 sum = Vec2::Zero();
    for (auto v : mesh.fv_range(f)) sum += mesh.uv(v);
    EXPECT_NEAR((mesh.faceCenter2d(f) - sum / 3).norm(), 0, 1e-15);
  }
}

}  // namespace
}  // namespace corvane
