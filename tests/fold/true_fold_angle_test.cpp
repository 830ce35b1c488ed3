#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "fold/deformation.h"
#include "fold/fold_band_profile.h"
#include "fold/fold_field_setup.h"
#include "fold/fold_turning.h"
#include "fold/fold_width_angle.h"
#include "grid_sheet.h"
#include "mesh/apply_base.h"
#include "numerics/angles.h"
#include "sheet_checks.h"
#include "support/folded_points.h"
#include "support/ideal_fold.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using namespace testing;

class TrueFoldAngle : public ::testing::TestWithParam<double> {};

// A straight soft fold is the ideal isometric fold on any mesh: its flat sides turn by the angle,
// and every vertex lies on the surface whose cross-section turns by θ·Φ(s/σ), at every resolution
// and width, without any measuring or rescaling.
TEST_P(TrueFoldAngle, AStraightSoftFoldIsTheIdealFoldAtEveryResolution) {
  const double degrees = GetParam();
  SheetParams params = gridParams();
  ASSERT_EQ(params.trueFoldAngle, 1);
  constexpr double kShortSide = 1.2;
  for (double width : {0.05, 0.1, 0.3}) {
    double coarser = INFINITY;
    for (double spacing : {0.3, 0.1, 0.05}) {
      SCOPED_TRACE(::testing::Message() << "mesh reso " << spacing << ", width " << width);
      ConsoleCapture capture;
      FoldedPanel panel(2.4, kShortSide, spacing, {degrees}, width);
      ASSERT_TRUE(deformPatch(*panel.patch, params, true));
      EXPECT_NEAR(sideAngleDegrees(*panel.mesh, 1.2, 2 * width), std::abs(degrees), 0.5);
      const IdealFold ideal(Vec2(1.2, 0), Vec2(0, 1), degrees * kDegree, width / 3);
      std::vector<Vec3> expected;
      for (auto v : panel.mesh->vertices()) expected.push_back(ideal(panel.mesh->uv(v)));
      const double distance = rigidFitDistance(foldedPoints(*panel.mesh), expected);
      EXPECT_LT(distance, 0.01 * kShortSide);
      EXPECT_LE(distance, std::max(coarser, 1e-8)) << "refining took the fold away from the ideal";
      coarser = distance;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, TrueFoldAngle, ::testing::Values(30.0, 90.0, 150.0, -90.0), [](const auto& info) {
  return (info.param < 0 ? "minus" : "deg") + std::to_string(static_cast<int>(std::abs(info.param)));
});

// Extra iterations diffuse the fold field, but a soft fold keeps its angle and its shape through them.
TEST(TrueFoldAngle, ExtraIterationsKeepTheFoldAngle) {
  ConsoleCapture capture;
  FoldedPanel panel(2.4, 1.2, 0.1, {90}, 0.3);
  SheetParams params = gridParams();
  params.extraIter = 2;
  ASSERT_TRUE(deformPatch(*panel.patch, params, true));
  EXPECT_NEAR(sideAngleDegrees(*panel.mesh, 1.2, 0.6), 90, 1.0);
  const IdealFold ideal(Vec2(1.2, 0), Vec2(0, 1), 90 * kDegree, 0.1);
  std::vector<Vec3> expected;
  for (auto v : panel.mesh->vertices()) expected.push_back(ideal(panel.mesh->uv(v)));
  EXPECT_LT(rigidFitDistance(foldedPoints(*panel.mesh), expected), 1e-6);
}

// Two soft folds of different angles on one panel: each pair of neighbouring flat pieces meets at
// its own fold's angle.
TEST(TrueFoldAngle, EachFoldOfAPanelTurnsByItsOwnAngle) {
  ConsoleCapture capture;
  FoldedPanel panel(3.6, 1.2, 0.1, {60, 120}, 0.2);
  deformPatch(*panel.patch, gridParams(), true);
  const CSheetMesh& mesh = *panel.mesh;
  const Vec3 left = stripNormal(mesh, -1e9, 1.0), middle = stripNormal(mesh, 1.4, 2.2),
             right = stripNormal(mesh, 2.6, 1e9);
  EXPECT_NEAR(angleBetween(left, middle) / kDegree, 60, 2.0);
  EXPECT_NEAR(angleBetween(middle, right) / kDegree, 120, 2.0);
}

// A sharp fold (width 0) is exact either way: two planes the angle apart, the same with the switch on or off.
TEST(TrueFoldAngle, LeavesSharpFoldsAsTheyWere) {
  std::vector<Vec3> points[2];
  for (int on = 0; on < 2; ++on) {
    ConsoleCapture capture;
    FoldedPanel panel(2.4, 1.2, 0.1, {90}, 0);
    SheetParams params = gridParams();
    params.trueFoldAngle = on;
    deformPatch(*panel.patch, params, true);
    for (auto v : panel.mesh->vertices()) points[on].push_back(point(*panel.mesh, v.idx()));
    EXPECT_NEAR(sideAngleDegrees(*panel.mesh, 1.2, 0), 90, 1e-6);
  }
  EXPECT_LT(largestDistance(points[0], points[1]), 1e-7);
}

// On a grid aligned with the fold the shares of a row of vertices across the band telescope to
// Φ(3.5 / σ) − Φ(−3.5 / σ) for the band |s| <= 3 of unit spacing, σ = width / 3 = 1 (the angle is
// large enough that no share falls under the 0.01 floor of the foldlet sums).
TEST(TrueFoldAngle, BandSharesOfARowAddUpToTheProfileOverTheBand) {
  std::vector<int> chain;
  for (int r = 0; r < 9; ++r) chain.push_back(r * 13 + 6);
  GridSheet sheet(13, 9, {chain}, {2.0});
  applyBase(*sheet.mesh);
  setFoldWidthAngle(*sheet.patch, 0, 3, 2.0);
  setupFoldField(*sheet.patch, gridParams(), true);
  const double expected = 2.0 * std::erf(3.5 / std::numbers::sqrt2);
  for (int r = 1; r < 8; ++r) {
    double row = 0;
    for (int c = 0; c < 13; ++c) row += sheet.patch->foldAngle[r * 13 + c];
    EXPECT_NEAR(row, expected, 1e-9) << "row " << r;
  }
}

// Whether a flat point lies in the sector from `low` to `high` degrees about the origin, its
// bounding rays and the origin included.
bool inSector(const Vec2& p, double low, double high) {
  if (p.norm() < 1e-9) return true;
  double a = std::atan2(p.y(), p.x()) / kDegree;
  if (a < -1e-6) a += 360;
  return (a >= low - 1e-6 && a <= high + 1e-6) || (high == 360 && a <= 1e-6);
}

// Sharp folds meeting at a rigidly foldable degree-4 vertex fold without stretching: every sector
// stays flat, each pair of neighbouring sectors meets at its fold's angle and every fold turns by
// its own angle all along. The edges of the crossing's one-ring that join two fold lines must take
// one fold's step after the other's.
TEST(TrueFoldAngle, SharpFoldsAtARigidlyFoldableVertexFoldExactly) {
  ConsoleCapture capture;
  const std::vector<double> degrees = rigidDegreeFourDegrees();
  FoldedPanel hexagon(latticeHexagon(6, {0, 1, 3, 5}), 1.0, degrees, 0);
  ASSERT_TRUE(deformPatch(*hexagon.patch, gridParams(), true)) << capture.all();
  const CSheetMesh& mesh = *hexagon.mesh;
  const double sectors[4][2] = {{0, 60}, {60, 180}, {180, 300}, {300, 360}};
  std::vector<Vec3> normals;
  for (const auto& s : sectors) {
    SCOPED_TRACE(::testing::Message() << "sector " << s[0] << ".." << s[1]);
    normals.push_back(sideNormal(mesh, [&s](const Vec2& p) { return inSector(p, s[0], s[1]); }));
  }
  for (int k = 0; k < 4; ++k)
    EXPECT_NEAR(angleBetween(normals[k], normals[(k + 1) % 4]) / kDegree, std::abs(degrees[(k + 1) % 4]), 1e-6)
        << "between sectors " << k << " and " << (k + 1) % 4;
  expectEdgeLengthsPreserved(mesh, 1e-6);
  for (int fold = 0; fold < 4; ++fold) {
    SCOPED_TRACE(fold);
    FoldTurning turning;
    ASSERT_TRUE(measureFoldTurning(*hexagon.patch, fold, turning));
    EXPECT_NEAR(turning.min / kDegree, degrees[fold], 0.01);
    EXPECT_NEAR(turning.max / kDegree, degrees[fold], 0.01);
  }
}

}  // namespace
}  // namespace corvane
