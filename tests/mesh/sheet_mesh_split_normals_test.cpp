#include <gtest/gtest.h>

#include <cmath>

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

// Sector of the corner of face f at vertex v.
int sectorAt(const CSheetMesh& mesh, OpenMesh::FaceHandle f, VH v) {
  auto h = mesh.halfedge_handle(f);
  for (int corner = 0; corner < 3; ++corner, h = mesh.next_halfedge_handle(h))
    if (mesh.to_vertex_handle(h) == v) return mesh.cornerSector[f.idx()][corner];
  ADD_FAILURE() << "no corner";
  return -1;
}

// Fold 0 along row 1 of a 2 x 2 grid; the upper half is then folded up by 90 degrees about it:
//
//   6---7---8        above: normals (0, -1, 0) once folded
//   | / | / |
//   3===4===5        fold 0
//   | / | / |
//   0---1---2        below: normals (0, 0, 1)
TEST(SheetMeshSplitNormals, FoldSidesGetTheirOwnSectorsAndNormals) {
  TriangulationResult t = gridTriangulation(2, 2);
  addFold(t, {3, 4, 5}, 0);
  ConsoleCapture capture;
  CSheetMesh mesh(t, 1.0, SheetParams());
  ASSERT_EQ(mesh.cornerSector.size(), mesh.n_faces());
  ASSERT_EQ(mesh.sectorNormals.size(), mesh.n_vertices());
  EXPECT_EQ(mesh.sectorNormals[4].size(), 2u);
  for (int v : {0, 1, 2, 6, 7, 8}) EXPECT_TRUE(mesh.sectorNormals[v].empty()) << v;

  for (int v : {3, 4, 5}) {
    SCOPED_TRACE(v);
    int below = -1, above = -1;
    for (auto f : mesh.vf_range(VH(v))) {
      const double y = mesh.faceCenter2d(f).y();
      int& side = y < 1 ? below : above;
      const int sector = sectorAt(mesh, f, VH(v));
      if (side == -1) side = sector;
      EXPECT_EQ(sector, side) << "faces on one side share a sector";
      EXPECT_LT(sector, static_cast<int>(mesh.sectorNormals[v].size()));
    }
    EXPECT_NE(below, above);
  }
  // Corners at vertices on no fold keep sector 0.
  for (auto f : mesh.faces())
    for (auto v : mesh.fv_range(f))
      if (mesh.vertexFoldId(v) == -1) EXPECT_EQ(sectorAt(mesh, f, v), 0);

  for (auto v : mesh.vertices()) {
    const auto p = mesh.point(v);
    if (p[1] > 1) mesh.set_point(v, CSheetMesh::Point(p[0], 1, p[1] - 1));
  }
  mesh.updateSplitNormals();
  for (int v : {3, 4, 5}) {
    SCOPED_TRACE(v);
    for (auto f : mesh.vf_range(VH(v))) {
      const Vec3 expected = mesh.faceCenter2d(f).y() < 1 ? Vec3(0, 0, 1) : Vec3(0, -1, 0);
      const Vec3 n = mesh.sectorNormals[v][sectorAt(mesh, f, VH(v))];
      EXPECT_NEAR((n - expected).norm(), 0, 1e-12);
      const auto fn = mesh.normal(f);
      EXPECT_NEAR((Vec3(fn[0], fn[1], fn[2]) - expected).norm(), 0, 1e-12);
    }
  }
}

// A fold ending inside the sheet: its end vertex has one sector all round.
//
//   6---7---8
//   | / | / |
//   3===4---5      fold 0: 3-4 only
//   | / | / |
//   0---1---2
TEST(SheetMeshSplitNormals, FoldEndVertexHasOneSectorAndAUnitNormal) {
  TriangulationResult t = gridTriangulation(2, 2);
  addFold(t, {3, 4}, 0);
  ConsoleCapture capture;
  CSheetMesh mesh(t, 1.0, SheetParams());
  ASSERT_EQ(mesh.sectorNormals[4].size(), 1u);
  for (auto f : mesh.vf_range(VH(4))) EXPECT_EQ(sectorAt(mesh, f, VH(4)), 0);
  mesh.updateSplitNormals();
  EXPECT_NEAR((mesh.sectorNormals[4][0] - Vec3(0, 0, 1)).norm(), 0, 1e-12);
}

}  // namespace
}  // namespace corvane
