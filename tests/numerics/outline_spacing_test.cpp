/*
 * Checks how an outline loop is thinned to a spacing derived from the mesh resolution, and the
 * distance rule for a drawn stroke. Circles with a chosen number of points give loops whose
 * density is known, so the number of points left can be predicted. Thinning must keep the first
 * point, whether the loop is closed, and any points passed in as arcs.
 */
#include "numerics/outline_spacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvane {
namespace {

Polyline circlePoints(int n, double radius) {
  Polyline loop;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * std::numbers::pi * i / n;
    loop.emplace_back(radius * std::cos(t), radius * std::sin(t));
  }
  return loop;
}

// Thinning keeps what a loop at the mesh resolution already has, and takes a dense loop down to
// about one point per quarter resolution.
TEST(OutlineSpacing, ThinsDenseLoopsAndLeavesSparseOnesAlone) {
  struct Case {
    const char* name;
    Polyline loop;
    double reso;
    bool unchanged;
  };
  Polyline closedSquare = {Vec2(0, 0), Vec2(4, 0), Vec2(4, 4), Vec2(0, 4), Vec2(0, 0)};
  Polyline dense = circlePoints(20000, 1);
  Polyline denseClosed = dense;
  denseClosed.push_back(dense.front());
  // The 126 points on the unit circle lie about 0.05 apart, twice the spacing for a resolution of
  // 0.1, so none goes. The tiny triangle lies wholly within one spacing and would collapse, so it
  // is kept as it is. A resolution of 0 gives no spacing to thin to.
  const Case cases[] = {
      {"square", {Vec2(0, 0), Vec2(4, 0), Vec2(4, 4), Vec2(0, 4)}, 0.2, true},
      {"square with its closing point", closedSquare, 0.2, true},
      {"points half a reso apart", circlePoints(126, 1), 0.1, true},
      {"smaller than the spacing", {Vec2(0, 0), Vec2(0.01, 0), Vec2(0, 0.01)}, 0.2, true},
      {"no resolution", dense, 0, true},
      {"dense", dense, 0.1, false},
      {"dense with its closing point", denseClosed, 0.1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Polyline loop = c.loop;
    thinOutlineLoop(c.reso, loop);
    if (c.unchanged) {
      EXPECT_EQ(loop, c.loop);
      continue;
    }
    EXPECT_EQ(loop.front(), c.loop.front());
    EXPECT_EQ(loop.back() == loop.front(), c.loop.back() == c.loop.front());
    const double spacing = c.reso * kOutlineSpacingInReso;
    const size_t distinct = loop.back() == loop.front() ? loop.size() - 1 : loop.size();
    // With resolution 0.1 the spacing is 0.025, and a circumference of 6.28 leaves about 251 of
    // the 20000 points, give or take 1%. The closing point is not counted, as it repeats the
    // first.
    EXPECT_NEAR(static_cast<double>(distinct), 2 * std::numbers::pi / spacing, 2 * std::numbers::pi / spacing * 0.01);
    for (size_t k = 1; k < distinct; ++k) EXPECT_GT((loop[k] - loop[k - 1]).norm(), spacing);
    // Thinning what was thinned changes nothing.
    Polyline again = loop;
    thinOutlineLoop(c.reso, again);
    EXPECT_EQ(again, loop);
  }
}

TEST(OutlineSpacing, KeepsThePointsSewingArcsPassThrough) {
  const Polyline dense = circlePoints(20000, 1);
  // Neighbours here are about 0.0003 apart, far below the spacing, so these points survive only by
  // being named as arc points.
  const std::vector<Polyline> arcs = {{dense[100], dense[101], dense[102]}, {dense[7001]}};
  Polyline loop = dense;
  thinOutlineLoop(0.1, loop, arcs);
  EXPECT_LT(loop.size(), 300u);
  for (const Polyline& arc : arcs)
    for (const Vec2& q : arc) EXPECT_NE(std::find(loop.begin(), loop.end(), q), loop.end());
}

// The drawn stroke's rule, in any point type.
TEST(OutlineSpacing, MovedFarEnoughIsStrictlyBeyondTheDistance) {
  // The distance is exactly 5, from sides 3 and 4, and equal does not count as far enough.
  EXPECT_FALSE(movedFarEnough(Vec2(0, 0), Vec2(3, 4), 5.0));
  EXPECT_TRUE(movedFarEnough(Vec2(0, 0), Vec2(3, 4.001), 5.0));
  EXPECT_TRUE(movedFarEnough(Eigen::Vector2f(1, 1), Eigen::Vector2f(1, 3.5f), 2.0f));
}

}  // namespace
}  // namespace corvane
