#include "fold/fold_turning.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>
#include <string>
#include <vector>

#include "fold/deformation.h"
#include "grid_sheet.h"
#include "numerics/angles.h"
#include "support/ideal_fold.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using namespace testing;

// One fold up the middle of a jittered 2.4 x 1.2 panel at mesh reso 0.05, flat.
FoldedPanel oneFoldPanel(double degrees, double width) { return FoldedPanel(2.4, 1.2, 0.05, {degrees}, width); }

struct IdealCase {
  double degrees, width;
};

// Points set by hand on the ideal fold (then moved rigidly anywhere): the measure reads the angle
// back, beyond ±180° too where the turning spreads over many faces, and whatever the sign.
TEST(FoldTurning, ReadsTheIdealFoldBackWithoutWrapping) {
  const IdealCase cases[] = {{30, 0.3},  {90, 0},    {150, 0.1}, {170, 0.3}, {170, 0},
                             {-90, 0.3}, {200, 0.3}, {300, 0.2}, {-250, 0.3}};
  const Eigen::Matrix3d motion = Eigen::AngleAxisd(0.7, Vec3(1, 2, 3).normalized()).toRotationMatrix();
  for (const IdealCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees << " degrees, width " << c.width);
    FoldedPanel panel = oneFoldPanel(0, c.width);
    const IdealFold ideal(Vec2(1.2, 0), Vec2(0, 1), c.degrees * kDegree, c.width / 3);
    for (auto v : panel.mesh->vertices()) {
      const Vec3 p = motion * ideal(panel.mesh->uv(v)) + Vec3(5, -2, 1);
      panel.mesh->set_point(v, OpenMesh::Vec3d(p.x(), p.y(), p.z()));
    }
    FoldTurning turning;
    ASSERT_TRUE(measureFoldTurning(*panel.patch, 0, turning));
    EXPECT_GT(turning.places, 20);
    EXPECT_EQ(turning.farPlaces, turning.places) << "no other fold to keep clear of";
    EXPECT_NEAR(turning.min / kDegree, c.degrees, 0.01);
    EXPECT_NEAR(turning.max / kDegree, c.degrees, 0.01);
    EXPECT_NEAR(turning.median / kDegree, c.degrees, 0.01);
    EXPECT_EQ(turning.farMedian, turning.median);
  }
}

// The flat sheet does not turn, and a fold the mesh does not have cannot be measured.
TEST(FoldTurning, FlatSheetTurnsByNothingAndUnknownFoldsFail) {
  FoldedPanel panel = oneFoldPanel(0, 0.3);
  FoldTurning turning;
  ASSERT_TRUE(measureFoldTurning(*panel.patch, 0, turning));
  EXPECT_NEAR(turning.min, 0, 1e-12);
  EXPECT_NEAR(turning.max, 0, 1e-12);
  FoldTurning untouched;
  untouched.places = -7;
  for (int fold : {-1, 1, 5}) {
    EXPECT_FALSE(measureFoldTurning(*panel.patch, fold, untouched)) << fold;
    EXPECT_EQ(untouched.places, -7);
  }
}

class FoldedTurning : public ::testing::TestWithParam<double> {};

// A straight fold folded by deformPatch turns by its angle at every place along it, sharp or soft;
// 170° stays 170° (not -190°).
TEST_P(FoldedTurning, AStraightFoldTurnsByItsAngleEverywhere) {
  const double degrees = GetParam();
  for (double width : {0.0, 0.3}) {
    SCOPED_TRACE(::testing::Message() << "width " << width);
    ConsoleCapture capture;
    FoldedPanel panel = oneFoldPanel(degrees, width);
    ASSERT_TRUE(deformPatch(*panel.patch, gridParams(), true)) << capture.all();
    FoldTurning turning;
    ASSERT_TRUE(measureFoldTurning(*panel.patch, 0, turning));
    EXPECT_GT(turning.places, 20);
    EXPECT_NEAR(turning.min / kDegree, degrees, 0.01);
    EXPECT_NEAR(turning.median / kDegree, degrees, 0.01);
    EXPECT_NEAR(turning.max / kDegree, degrees, 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, FoldedTurning, ::testing::Values(30.0, 90.0, 150.0, 170.0, -90.0),
                         [](const auto& info) {
                           return (info.param < 0 ? "minus" : "deg") +
                                  std::to_string(static_cast<int>(std::abs(info.param)));
                         });

}  // namespace
}  // namespace corvane
