/*
 * Tests the principal curvatures that updatePrincipalCurvatures stores per vertex, against
 * surfaces whose curvature is known. A jittered flat sheet is rolled onto a cylinder, or left
 * flat, and its normals are computed. The update then fills the records, which are compared in
 * size, sign and direction. Cylinder checks skip vertices near the border, while the flat sheet is
 * checked everywhere.
 */
#include "mesh/sheet_curvature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "mesh/sheet_mesh.h"
#include "numerics/angles.h"
#include "params/sheet_params.h"
#include "sheet_fixtures.h"
#include "support/sampled_surfaces.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::keepUv;

// A 40 x 40 sheet of cells 0.05 wide rolled around the y axis onto a cylinder of radius r (r = 0:
// left flat), with its normals.
CSheetMesh rolledSheet(double r) {
  testing::ConsoleCapture quiet;
  // 40 cells of 0.05 from -1 span -1 to 1 in both directions. Jitter 0.2 moves interior points by
  // up to 0.01 per axis, so the result cannot lean on a regular grid.
  CSheetMesh mesh(testing::gridTriangulation(40, 40, 0.05, Vec2(-1, -1), 0.2), 0.05, keepUv());
  for (auto v : mesh.vertices()) {
    const Vec2 uv = mesh.uv(v);
    // uv.x / r is the angle rolled through, so arc length along the sheet stays equal to uv.x.
    const Vec3 p =
        r > 0 ? Vec3(r * std::sin(uv.x() / r), uv.y(), r * (1 - std::cos(uv.x() / r))) : Vec3(uv.x(), uv.y(), 0);
    mesh.set_point(v, OpenMesh::Vec3d(p.x(), p.y(), p.z()));
  }
  // Must follow the moves, as the normals depend on the final points.
  mesh.update_normals();
  return mesh;
}

// Two rings in from the border, where the rings are whole.
bool inner(const CSheetMesh& mesh, OpenMesh::VertexHandle v) {
  // The border is at 1, so 0.85 leaves a margin of 0.15, or three cells.
  const Vec2 uv = mesh.uv(v);
  return std::abs(uv.x()) < 0.85 && std::abs(uv.y()) < 0.85;
}

TEST(SheetCurvature, RolledSheetGetsTheCylindersCurvaturesAlongItsNormal) {
  for (double r : {0.7, 2.0}) {
    SCOPED_TRACE("radius " + std::to_string(r));
    CSheetMesh mesh = rolledSheet(r);
    updatePrincipalCurvatures(mesh);
    for (auto v : mesh.vertices()) {
      if (!inner(mesh, v)) continue;
      const CCurvature& k = mesh.curvature(v);
      const Vec3 p(mesh.point(v)[0], mesh.point(v)[1], mesh.point(v)[2]);
      const Vec3 normal(mesh.normal(v)[0], mesh.normal(v)[1], mesh.normal(v)[2]);
      // The cylinder's axis runs along y through x = 0, z = r.
      const Vec3 towardAxis = Vec3(0, p.y(), r) - p;
      // The expected size is 1 / r, about 1.43 for radius 0.7 and 0.5 for radius 2.
      EXPECT_NEAR(std::abs(k.k1) * r, 1, 0.02) << "vertex " << v.idx();
      // Positive where the sheet bends toward its normal.
      EXPECT_GT(k.k1 * normal.dot(towardAxis), 0) << "vertex " << v.idx();
      EXPECT_LT(std::abs(k.k2) * r, 0.02) << "vertex " << v.idx();
      EXPECT_LT(testing::angleBetweenLines(k.d2, Vec3::UnitY()), 2 * kDegree) << "vertex " << v.idx();
      EXPECT_NEAR(k.d1.dot(normal), 0, 0.02);
      // Stops at the first bad vertex instead of repeating the failure for hundreds.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(SheetCurvature, FlatSheetHasZeroRecordsEverywhere) {
  CSheetMesh mesh = rolledSheet(0);
  updatePrincipalCurvatures(mesh);
  for (auto v : mesh.vertices()) {
    const CCurvature& k = mesh.curvature(v);
    EXPECT_LT(std::abs(k.k1), 1e-9);
    // Exactly zero, not merely small: a flat spot has no preferred direction.
    EXPECT_EQ(k.d1, Vec3::Zero());
    EXPECT_EQ(k.d2, Vec3::Zero());
  }
}

}  // namespace
}  // namespace corvane
