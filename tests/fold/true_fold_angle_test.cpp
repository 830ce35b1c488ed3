#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "fold/deformation.h"
#include "fold/fold_band_scale.h"
#include "fold/fold_field_setup.h"
#include "fold/fold_width_angle.h"
#include "grid_sheet.h"
#include "mesh/apply_base.h"
#include "numerics/angles.h"
#include "sheet_checks.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using namespace testing;

// A jittered panel whose folds (left to right) take the given angles in degrees and one width, flat base.
struct FoldedPanel {
  FoldedPanel(double panelWidth, double height, double spacing, std::vector<double> degrees, double width)
      : mesh(std::make_unique<CSheetMesh>(jitteredPanel(panelWidth, height, spacing, static_cast<int>(degrees.size())),
                                          spacing, gridParams())),
        patch(std::make_unique<SheetPatch>(mesh.get())) {
    applyBase(*mesh);
    for (double& d : degrees) d *= kDegree;
    patch->foldAngles = degrees;
    for (size_t j = 0; j < degrees.size(); ++j) setFoldWidthAngle(*patch, static_cast<int>(j), width, degrees[j]);
  }
  std::unique_ptr<CSheetMesh> mesh;
  std::unique_ptr<SheetPatch> patch;
};

struct TrueAngleCase {
  double degrees;
  double worstEdgeError;  // bound on the worst relative edge-length change, as measured plus a margin
  double p99EdgeError;
};

class TrueFoldAngle : public ::testing::TestWithParam<TrueAngleCase> {};

// A straight soft fold turns its flat sides by the fold angle at every resolution and width; its
// edge lengths change by no more than the method leaves at that angle.
TEST_P(TrueFoldAngle, FlatSidesAreTheFoldAngleApartAtEveryResolution) {
  const TrueAngleCase& c = GetParam();
  SheetParams params = gridParams();
  ASSERT_EQ(params.trueFoldAngle, 1);
  for (double spacing : {0.3, 0.2, 0.1, 0.05})
    for (double width : {0.05, 0.1, 0.3}) {
      SCOPED_TRACE(::testing::Message() << "mesh reso " << spacing << ", width " << width);
      ConsoleCapture capture;
      FoldedPanel panel(2.4, 1.2, spacing, {c.degrees}, width);
      deformPatch(*panel.patch, params, true);
      EXPECT_NEAR(sideAngleDegrees(*panel.mesh, 1.2, width), c.degrees, 2.0);
      const std::vector<double> errors = edgeLengthErrors(*panel.mesh);
      EXPECT_LE(errors.back(), c.worstEdgeError);
      EXPECT_LE(errors[errors.size() * 99 / 100], c.p99EdgeError);
    }
}

// The edge bounds are what the method leaves on these panels (worst 0.95 %, 3.2 % and 5.8 %; 99th
// percentile 0.52 %, 1.8 % and 3.3 %) with a margin: 2 % holds at 45° only.
INSTANTIATE_TEST_SUITE_P(Angles, TrueFoldAngle,
                         ::testing::Values(TrueAngleCase{45, 0.02, 0.02}, TrueAngleCase{90, 0.04, 0.025},
                                           TrueAngleCase{150, 0.07, 0.04}),
                         [](const auto& info) { return "deg" + std::to_string(static_cast<int>(info.param.degrees)); });

// Two soft folds of different angles on one panel: each fold's band is scaled on its own, so each
// pair of neighbouring flat pieces meets at its own fold's angle.
TEST(TrueFoldAngle, EachFoldOfAPanelTurnsByItsOwnAngle) {
  ConsoleCapture capture;
  FoldedPanel panel(3.6, 1.2, 0.1, {60, 120}, 0.2);
  deformPatch(*panel.patch, gridParams(), true);
  const CSheetMesh& mesh = *panel.mesh;
  const Vec3 left = stripNormal(mesh, -1e9, 1.0), middle = stripNormal(mesh, 1.4, 2.2),
             right = stripNormal(mesh, 2.6, 1e9);
  EXPECT_NEAR(angleBetween(left, middle) / kDegree, 60, 2.0);
  EXPECT_NEAR(angleBetween(middle, right) / kDegree, 120, 2.0);
  EXPECT_NE(panel.patch->bandScale[0], panel.patch->bandScale[1]);
}

// A sharp fold (width 0) has no band: the switch leaves it exactly as it was, two planes the angle apart.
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
  EXPECT_EQ(points[0], points[1]);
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
