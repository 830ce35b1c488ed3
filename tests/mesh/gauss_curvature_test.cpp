/*
 * Tests the angle deficit that updateGaussCurvature stores per vertex and the largest magnitude it
 * leaves in gaussKMax. Each test builds the same fan of six triangles, whose one interior vertex
 * carries the deficit, moves points in space where needed, and then calls the update. The points
 * must be moved first, because the results are read from the mesh afterwards. A console capture is
 * held throughout, since the update prints an average.
 */
#include "mesh/gauss_curvature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "mesh/sheet_mesh.h"
#include "mesh/triangulation_result.h"
#include "numerics/angles.h"
#include "params/sheet_params.h"
#include "sheet_fixtures.h"
#include "support/test_support.h"

namespace corvane {
namespace {

//        2   1
//      3   0   6      vertex 0 in the middle of a fan of six triangles
//        4   5
TriangulationResult hexagonFan() {
  // The rim points lie at 0, 60, ... 300 degrees on the unit circle; (k + 1) % 6 joins the last
  // triangle back to the first rim point.
  TriangulationResult t;
  t.points.push_back(Vec2(0, 0));
  for (int k = 0; k < 6; ++k) t.points.push_back(Vec2(std::cos(k * kPi / 3), std::sin(k * kPi / 3)));
  t.pointMarkers.assign(7, 0);
  for (int k = 0; k < 6; ++k) t.triangles.push_back({0, 1 + k, 1 + (k + 1) % 6});
  return t;
}

using testing::keepUv;

// Finds the interior vertex by topology instead of assuming it kept index 0; -1 means that there
// is none.
int centre(const CSheetMesh& mesh) {
  for (auto v : mesh.vertices())
    if (!mesh.is_boundary(v)) return v.idx();
  return -1;
}

TEST(GaussCurvature, FlatSheetHasNoDeficit) {
  testing::ConsoleCapture capture;
  CSheetMesh mesh(hexagonFan(), 1.0, keepUv());
  updateGaussCurvature(mesh);
  for (auto v : mesh.vertices()) EXPECT_NEAR(mesh.gaussCurvature(v), 0, 1e-12);
  EXPECT_NEAR(mesh.gaussKMax, 0, 1e-12);
  EXPECT_NE(capture.out().find("Average Gauss K = "), std::string::npos);
}

// Six generators of a cone, 45 degrees apart: total angle 3 pi / 2 at the apex, deficit pi / 2.
TEST(GaussCurvature, ConeApexDeficitIsTheMissingAngle) {
  testing::ConsoleCapture capture;
  CSheetMesh mesh(hexagonFan(), 1.0, keepUv());
  // Rim neighbours are 60 degrees apart about the axis, so their distance equals the rim radius
  // sinAlpha. With unit generators 45 degrees apart that distance is sqrt(2 * (1 - cos 45°)),
  // about 0.765.
  const double sinAlpha = std::sqrt(2 * (1 - std::cos(kPi / 4)));
  const double cosAlpha = std::sqrt(1 - sinAlpha * sinAlpha);
  const int apex = centre(mesh);
  ASSERT_GE(apex, 0);
  for (auto v : mesh.vertices()) {
    if (v.idx() == apex) {
      mesh.set_point(v, OpenMesh::Vec3d(0, 0, 0));
      continue;
    }
    // The uv keep the flat hexagon, so they still give each rim vertex its direction.
    const double phi = std::atan2(mesh.uv(v).y(), mesh.uv(v).x());
    mesh.set_point(v, OpenMesh::Vec3d(sinAlpha * std::cos(phi), sinAlpha * std::sin(phi), cosAlpha));
  }
  updateGaussCurvature(mesh);
  // Six angles of 45 degrees make 270, leaving 90 of the full 360.
  EXPECT_NEAR(mesh.gaussCurvature(mesh.vertex_handle(apex)), kPi / 2, 1e-9);
  EXPECT_NEAR(mesh.gaussKMax, kPi / 2, 1e-9);
  for (auto v : mesh.vertices())
    if (v.idx() != apex) EXPECT_EQ(mesh.gaussCurvature(v), 0);
}

// Lifting or sinking the middle vertex gives positive deficits; gaussKMax takes the larger
// magnitude whatever its sign, and no lift gives NaN.
TEST(GaussCurvature, KMaxIsTheLargestMagnitude) {
  testing::ConsoleCapture capture;
  for (double height : {0.0, 1e-9, 0.3, -0.5}) {
    SCOPED_TRACE(height);
    CSheetMesh mesh(hexagonFan(), 1.0, keepUv());
    const auto apex = mesh.vertex_handle(centre(mesh));
    mesh.set_point(apex, OpenMesh::Vec3d(0, 0, height));
    updateGaussCurvature(mesh);
    const double deficit = mesh.gaussCurvature(apex);
    EXPECT_FALSE(std::isnan(deficit));
    EXPECT_GE(deficit, -1e-12);
    // The rim adds nothing to the maximum, so it must equal the middle vertex's own magnitude.
    EXPECT_DOUBLE_EQ(mesh.gaussKMax, std::abs(deficit));
  }
}

}  // namespace
}  // namespace corvane
