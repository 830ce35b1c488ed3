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

}  // namespace
}  // namespace corvane
