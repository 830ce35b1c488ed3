// Placing sheets on flat and curved bases: positions, frames and seams.

#include "mesh/apply_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "mesh/all_pairs_reference.h"
#include "mesh/base_fixtures.h"
#include "mesh/base_grid_sample.h"
#include "mesh/sheet_fixtures.h"
#include "mesh/sheet_mesh.h"
#include "params/sheet_params.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::gridTriangulation;

constexpr double kCylinderRadius = 3 / std::numbers::pi;

// A grid sheet without uv smoothing, so vertices stay exactly on the grid points.
std::unique_ptr<CSheetMesh> gridSheet(int columns, int rows, double cell, double reso) {
  SheetParams params;
  params.SmoothIter = 0;
  ConsoleCapture quiet;
  return std::make_unique<CSheetMesh>(gridTriangulation(columns, rows, cell), reso, params);
}

// The grid point (i, j) = (i, j, i j): bilinear interpolation reproduces it exactly inside a cell.
BaseGrid bilinearGrid(int rows, int columns) {
  BaseGrid grid(rows);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) grid[i].push_back(Vec3(i, j, i * j));
  return grid;
}

TEST(ApplyBase, EmptyOrMissingGridGivesTheFlatBase) {
  for (const bool withGrid : {false, true}) {
    SCOPED_TRACE(withGrid ? "empty grid" : "no grid");
    auto mesh = gridSheet(3, 2, 0.5, 0.5);
    BaseGrid empty;
    mesh->baseGrid = withGrid ? &empty : nullptr;
    mesh->flatBase = false;
    mesh->set_point(OpenMesh::VertexHandle(4), CSheetMesh::Point(9, 9, 9));
    EXPECT_TRUE(applyBase(*mesh));
    EXPECT_TRUE(mesh->flatBase);
    for (OpenMesh::VertexHandle v : mesh->vertices()) {
      const Vec3 expected(mesh->uv(v).x(), mesh->uv(v).y(), 0);
      EXPECT_EQ(mesh->basePos(v), expected);
      const auto& p = mesh->point(v);
      EXPECT_EQ(Vec3(p[0], p[1], p[2]), expected);
      EXPECT_EQ(mesh->baseU(v), Vec3::UnitX());
      EXPECT_EQ(mesh->baseV(v), Vec3::UnitY());
      EXPECT_EQ(mesh->baseNormal(v), Vec3::UnitZ());
      EXPECT_EQ(mesh->normal(v), CSheetMesh::Normal(0, 0, 1));
    }
    // Boundary halfedges are listed without partners; nothing is sewn.
    EXPECT_EQ(mesh->seamPartner.size(), 10u);
    for (const auto& [h, partner] : mesh->seamPartner) EXPECT_EQ(partner, -1);
    EXPECT_TRUE(mesh->sewPairs.empty());
  }
}

TEST(ApplyBase, BilinearPlacementRepeatsTheLastRowAndColumn) {
  // 4 x 3 cells over [0, 2] x [0, 1.5]; the grid has 5 rows along u and 3 columns along v.
  auto mesh = gridSheet(4, 3, 0.5, 0.5);
  BaseGrid grid = bilinearGrid(5, 3);
  mesh->baseGrid = &grid;
  ASSERT_TRUE(applyBase(*mesh));
  EXPECT_FALSE(mesh->flatBase);
  const double du = (mesh->bboxMax.x() - mesh->bboxMin.x()) / 4, dv = (mesh->bboxMax.y() - mesh->bboxMin.y()) / 2;
  for (OpenMesh::VertexHandle v : mesh->vertices()) {
    const double x = (mesh->uv(v).x() - mesh->bboxMin.x()) / du, y = (mesh->uv(v).y() - mesh->bboxMin.y()) / dv;
    EXPECT_NEAR((mesh->basePos(v) - Vec3(x, y, x * y)).norm(), 0, 1e-12) << "vertex " << v.idx();
  }
  // On a constant grid every vertex, the one at bboxMax.x included, lands on the constant: the
  // weights sum to one even where row R - 1 stands in for row R.
  const Vec3 c(0.3, -2, 7);
  for (auto& row : grid) std::fill(row.begin(), row.end(), c);
  ASSERT_TRUE(applyBase(*mesh));
  int onLastRow = 0;
  for (OpenMesh::VertexHandle v : mesh->vertices()) {
    EXPECT_NEAR((mesh->basePos(v) - c).norm(), 0, 1e-12);
    onLastRow += mesh->uv(v).x() == mesh->bboxMax.x();
  }
  EXPECT_EQ(onLastRow, 4);
}

TEST(ApplyBase, VertexAtBoxMaxUsesTheLastRowTwice) {
  auto mesh = gridSheet(4, 3, 0.5, 0.5);
  BaseGrid grid = bilinearGrid(5, 3);
  grid[4] = {Vec3(10, 0, 0), Vec3(10, 1, 0), Vec3(10, 2, 0)};  // row R - 1 alone decides the box's end
  mesh->baseGrid = &grid;
  ASSERT_TRUE(applyBase(*mesh));
  for (OpenMesh::VertexHandle v : mesh->vertices()) {
    if (mesh->uv(v).x() != mesh->bboxMax.x()) continue;
    const double y = (mesh->uv(v).y() - mesh->bboxMin.y()) / ((mesh->bboxMax.y() - mesh->bboxMin.y()) / 2);
    EXPECT_NEAR((mesh->basePos(v) - Vec3(10, y, 0)).norm(), 0, 1e-12) << "vertex " << v.idx();
  }
}

TEST(ApplyBase, GridsThatCannotCarryASheetLeaveItFlat) {
  struct Case {
    const char* name;
    BaseGrid grid;
  };
  const Case cases[] = {
      {"one row", {{Vec3(0, 0, 1), Vec3(1, 0, 1)}}},
      {"one column", {{Vec3(0, 0, 1)}, {Vec3(1, 0, 1)}}},
      {"short row", {{Vec3(0, 0, 1), Vec3(1, 0, 1)}, {Vec3(0, 1, 1)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = gridSheet(2, 2, 0.5, 0.5);
    BaseGrid grid = c.grid;
    mesh->baseGrid = &grid;
    ConsoleCapture capture;
    EXPECT_FALSE(applyBase(*mesh));
    EXPECT_TRUE(mesh->flatBase);
    EXPECT_NE(capture.err().find("cannot carry a sheet"), std::string::npos);
    for (OpenMesh::VertexHandle v : mesh->vertices()) {
      EXPECT_EQ(mesh->basePos(v), Vec3(mesh->uv(v).x(), mesh->uv(v).y(), 0));
      EXPECT_EQ(mesh->baseNormal(v), Vec3::UnitZ());
    }
  }
}

// Two triangles, the second with collinear uv corners:
//   3
//   |  `.
//   0---1---2     faces (0, 1, 3) and (0, 2, 1): the second has zero uv area
TEST(ApplyBase, CollinearUvCornersGiveNoTangents) {
  CSheetMesh mesh;
  std::vector<OpenMesh::VertexHandle> v;
  const Vec2 uv[] = {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(0, 1)};
  for (const Vec2& p : uv) {
    v.push_back(mesh.addSheetVertex(Vec3(p.x(), p.y(), 0)));
    mesh.setUv(v.back(), p);
  }
  ASSERT_TRUE(mesh.addSheetFace({v[0], v[1], v[3]}).is_valid());
  ASSERT_TRUE(mesh.addSheetFace({v[0], v[2], v[1]}).is_valid());
  mesh.updateBoundingBox();
  mesh.reso = 1;
  BaseGrid grid = {{Vec3(0, 0, 0), Vec3(0, 1, 0.5)}, {Vec3(1, 0, 0.2), Vec3(1, 1, 0.1)}};
  mesh.baseGrid = &grid;
  ASSERT_TRUE(applyBase(mesh));
  for (OpenMesh::VertexHandle h : mesh.vertices()) {
    SCOPED_TRACE(h.idx());
    EXPECT_TRUE(mesh.baseU(h).allFinite());
    EXPECT_TRUE(mesh.baseV(h).allFinite());
    EXPECT_TRUE(mesh.baseNormal(h).allFinite());
  }
  // Vertex 2 lies only on the degenerate face: no tangents, and its zero-area normal is zero too.
  EXPECT_EQ(mesh.baseU(v[2]), Vec3::Zero());
  EXPECT_EQ(mesh.baseV(v[2]), Vec3::Zero());
  // Vertex 3 only sees the good face: a unit frame.
  EXPECT_NEAR(mesh.baseU(v[3]).norm(), 1, 1e-12);
  EXPECT_NEAR(mesh.baseU(v[3]).dot(mesh.baseV(v[3])), 0, 1e-12);
}

// A 60 x 50 sheet of 0.1 cells over [0, 6] x [0, 5] wrapped once round the sample cylinder: one
// cell per grid step.
class CylinderSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh = gridSheet(60, 50, 0.1, 0.1);
    mesh->baseGrid = &grid;
    ASSERT_TRUE(applyBase(*mesh));
  }
  BaseGrid grid = cylinderSampleGrid();
  std::unique_ptr<CSheetMesh> mesh;
};

TEST_F(CylinderSheet, FramesAreOrthonormalAndNormalsRadial) {
  testing::expectRadialOrthonormalFrames(*mesh);
  for (OpenMesh::VertexHandle v : mesh->vertices()) {
    // On the cylinder: every vertex sits on a grid point.
    const Vec3 p = mesh->basePos(v);
    EXPECT_NEAR(std::hypot(p.x(), p.z()), kCylinderRadius, 1e-12);
    EXPECT_NEAR(p.y(), mesh->uv(v).y() - 3, 1e-12);
  }
}

TEST_F(CylinderSheet, LeftAndRightBordersBecomeSeamPartnersSewnWithSameFrame) {
  auto onSide = [&](OpenMesh::VertexHandle v, double u) { return std::abs(mesh->uv(v).x() - u) < 1e-12; };
  int partnered = 0;
  for (const auto& [index, partner] : mesh->seamPartner) {
    const OpenMesh::HalfedgeHandle h(index);
    const auto a = mesh->from_vertex_handle(h), b = mesh->to_vertex_handle(h);
    const bool side = (onSide(a, 0) && onSide(b, 0)) || (onSide(a, 6) && onSide(b, 6));
    EXPECT_EQ(partner != -1, side) << "halfedge " << index;
    if (partner == -1) continue;
    ++partnered;
    // The partner is the inner halfedge of the other border, running the same way on the base.
    const OpenMesh::HalfedgeHandle p(partner);
    EXPECT_FALSE(mesh->is_boundary(p));
    EXPECT_NEAR((mesh->basePos(mesh->from_vertex_handle(p)) - mesh->basePos(a)).norm(), 0, 1e-9);
    EXPECT_NEAR((mesh->basePos(mesh->to_vertex_handle(p)) - mesh->basePos(b)).norm(), 0, 1e-9);
    EXPECT_EQ(mesh->seamPartner.at(mesh->opposite_halfedge_handle(p).idx()), mesh->opposite_halfedge_handle(h).idx());
  }
  EXPECT_EQ(partnered, 2 * 50);
  // One pair per row of the border, each a left and a right vertex at the same v, Same Frame.
  std::set<double> rows;
  for (const SewPair& pair : mesh->sewPairs) {
    const OpenMesh::VertexHandle a(pair.a), b(pair.b);
    EXPECT_TRUE((onSide(a, 0) && onSide(b, 6)) || (onSide(a, 6) && onSide(b, 0))) << pair.a << " " << pair.b;
    EXPECT_DOUBLE_EQ(mesh->uv(a).y(), mesh->uv(b).y());
    EXPECT_EQ(pair.mode, 3);
    rows.insert(mesh->uv(a).y());
  }
  EXPECT_EQ(mesh->sewPairs.size(), 51u);
  EXPECT_EQ(rows.size(), 51u);
}

TEST_F(CylinderSheet, RunningAgainAppendsTheSeamPairsAgain) {
  const auto first = mesh->sewPairs;
  ASSERT_TRUE(applyBase(*mesh));
  ASSERT_EQ(mesh->sewPairs.size(), 2 * first.size());
  EXPECT_TRUE(std::equal(first.begin(), first.end(), mesh->sewPairs.begin() + first.size()));
}

TEST(ApplyBase, HashedSeamSearchAgreesWithAllPairs) {
  // Bases on which many border pieces meet: the cylinder, a sheet folded in half along u (rows i
  // and R - 1 - i coincide), and a grid squashed to a point in one corner.
  struct Case {
    const char* name;
    BaseGrid grid;
  };
  BaseGrid folded(9), squashed = bilinearGrid(5, 5);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 7; ++j) folded[i].push_back(Vec3(4 - std::abs(i - 4), j, 0.1 * j * j));
  squashed[0][0] = squashed[1][0] = squashed[0][1] = squashed[1][1] = Vec3(0, 0, 0);
  const Case cases[] = {{"cylinder", cylinderSampleGrid()}, {"folded", folded}, {"squashed corner", squashed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const double jitter : {0.0, 0.2}) {
      SheetParams params;
      params.SmoothIter = 0;
      ConsoleCapture quiet;
      CSheetMesh mesh(gridTriangulation(16, 12, 0.5, Vec2(1, -2), jitter), 0.5, params);
      BaseGrid grid = c.grid;
      mesh.baseGrid = &grid;
      ASSERT_TRUE(applyBase(mesh));
      const testing::SeamResult expected = testing::allPairsSeams(mesh);
      EXPECT_EQ(mesh.seamPartner, expected.seamPartner);
      EXPECT_EQ(mesh.sewPairs, expected.sewPairs);
      EXPECT_FALSE(expected.sewPairs.empty());
    }
  }
}

}  // namespace
}  // namespace corvane
