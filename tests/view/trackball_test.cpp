#include "view/trackball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvane {
namespace {

// A 1001 x 801 view: pixel (500, 400) is the middle, and 500 pixels reach the sphere's rim.
Trackball sizedTrackball() {
  Trackball t;
  t.resize(1001, 801);
  return t;
}

TEST(Trackball, MapsTheViewOntoTheUnitSphere) {
  const Trackball t = sizedTrackball();
  struct Case {
    const char* name;
    int x, y;
    Eigen::Vector3f expected;
  };
  const float h = std::sqrt(0.75f);
  const Case cases[] = {
      {"middle of the view", 500, 400, Eigen::Vector3f(0, 0, 1)},
      {"half way right", 750, 400, Eigen::Vector3f(0.5f, 0, h)},
      {"half way up", 500, 200, Eigen::Vector3f(0, 0.5f, h)},
      {"right rim", 1000, 400, Eigen::Vector3f(1, 0, 0)},
      {"top-left corner, outside the circle", 0, 0, Eigen::Vector3f(-1, 1, 0).normalized()},
      {"far outside", 3000, 400, Eigen::Vector3f(1, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Eigen::Vector3f p = t.mapToSphere(c.x, c.y);
    EXPECT_NEAR(p.norm(), 1, 1e-6);
    EXPECT_LT((p - c.expected).norm(), 1e-6);
  }
}

TEST(Trackball, HorizontalDragTurnsAboutTheVerticalByTwiceTheArc) {
  // From the middle to half way right the sphere points are 30 degrees apart.
  Trackball t = sizedTrackball();
  t.begin(500, 400);
  t.drag(750, 400);
  const Eigen::Quaternionf expected(Eigen::AngleAxisf(std::numbers::pi_v<float> / 3, Eigen::Vector3f::UnitY()));
  EXPECT_LT(t.orientation.angularDistance(expected), 1e-5);
  EXPECT_LT(t.step.angularDistance(expected), 1e-5);
  EXPECT_LT((t.lastPoint - t.mapToSphere(750, 400)).norm(), 1e-7);
}

TEST(Trackball, StepsMultiplyFromTheLeft) {
  // Right, then up: the second increment applies after the first.
  Trackball t = sizedTrackball();
  t.begin(500, 400);
  t.drag(750, 400);
  const Eigen::Quaternionf first = t.step;
  t.begin(500, 400);
  t.drag(500, 200);
  const Eigen::Quaternionf second = t.step;
  EXPECT_LT(t.orientation.angularDistance(second * first), 1e-5);
  EXPECT_GT(t.orientation.angularDistance(first * second), 1e-2);
}

TEST(Trackball, CoincidentPointsLeaveTheOrientationUnchanged) {
  Trackball t = sizedTrackball();
  t.begin(500, 400);
  t.drag(700, 300);
  const Eigen::Quaternionf orientation = t.orientation, step = t.step;
  t.drag(700, 300);
  EXPECT_EQ(t.orientation.coeffs(), orientation.coeffs());
  EXPECT_EQ(t.step.coeffs(), step.coeffs());
  // Opposite points on the rim have no turning axis either.
  t.begin(0, 400);
  t.drag(1000, 400);
  EXPECT_EQ(t.orientation.coeffs(), orientation.coeffs());
}

TEST(Trackball, NeighbouringPixelsNeverMakeTheOrientationInvalid) {
  // Two neighbouring sphere points can have a rounded dot product just above 1; the turn between
  // them must still be a number.
  Trackball t;
  t.resize(1000, 666);
  int roundedPastOne = 0;
  for (int y = 0; y < 666; y += 3)
    for (int x = 0; x + 1 < 1000; x += 7) {
      const Eigen::Vector3f p = t.mapToSphere(x, y), q = t.mapToSphere(x + 1, y);
      if (p.dot(q) > 1) ++roundedPastOne;
      t.begin(x, y);
      t.drag(x + 1, y);
      ASSERT_TRUE(t.orientation.coeffs().allFinite()) << x << ", " << y;
    }
  EXPECT_GT(roundedPastOne, 0) << "the scan should include pairs whose dot product rounds past 1";
  EXPECT_NEAR(t.orientation.norm(), 1, 1e-3);
}

TEST(Trackball, TinyViewsKeepFiniteScales) {
  const int sizes[][2] = {{1, 1}, {0, 0}, {1, 500}, {500, 0}, {-3, 2}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1]);
    Trackball t;
    t.resize(size[0], size[1]);
    EXPECT_TRUE(std::isfinite(t.scaleX) && std::isfinite(t.scaleY));
    t.begin(0, 0);
    t.drag(1, 1);
    EXPECT_TRUE(t.orientation.coeffs().allFinite());
  }
}

}  // namespace
}  // namespace corvane
