/*
 * Calls the polyline functions on small hand-made shapes and compares the results with values
 * worked out from plain geometry. Resampling changes its argument in place, and the hole search
 * fills a seed passed by reference, so those tests inspect the variable after the call. Corner and
 * nearest-segment queries return their answer directly, and -1 as index stands for no segment.
 * Closed shapes don't repeat their first point: the edge from the last point back to the first is
 * implied.
 */
#include "numerics/polyline_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/test_support.h"

namespace corvane {
namespace {

// Vertices run counter-clockwise from angle 0, so the first is at centre + (radius, 0); for n = 6
// and radius 1 the next is (0.5, 0.866).
Polyline regularPolygon(int n, double radius, const Vec2& centre = Vec2::Zero()) {
  Polyline loop;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    loop.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
  }
  return loop;
}

TEST(PolylineOps, ResampleCutsSegmentsIntoEqualPieces) {
  struct Case {
    const char* name;
    double length;
    int pieces;
  };
  // The fewest pieces no longer than r; a piece as long as r, up to six-digit rounding, stays whole.
  const Case cases[] = {{"2.5 reso", 2.5, 3},
                        {"just under reso", 0.99, 1},
                        {"exactly reso", 1.0, 1},
                        {"3 reso", 3.0, 3},
                        {"reso, rounded up", 1.000004, 1},
                        {"just over reso", 1.001, 2},
                        {"2 reso, rounded up", 2.00001, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Polyline line{Vec2(1, 1), Vec2(1 + c.length, 1)};
    resamplePolyline(1.0, line);
    // A count mismatch has to stop here, because the checks below rely on the expected number of
    // pieces. For 2.5 at spacing 1 there are 3 pieces of 0.8333, hence 4 points.
    ASSERT_EQ(line.size(), static_cast<size_t>(c.pieces + 1));
    for (size_t i = 1; i < line.size(); ++i) EXPECT_NEAR((line[i] - line[i - 1]).norm(), c.length / c.pieces, 1e-12);
    // Compared exactly: the end point must survive unchanged, not be rebuilt by adding up steps.
    EXPECT_EQ(line.back(), Vec2(1 + c.length, 1));
  }
  Polyline single{Vec2(0, 0)};
  resamplePolyline(0.1, single);
  EXPECT_EQ(single.size(), 1u);
}

TEST(PolylineOps, CornersAreInnerAnglesBelow120Degrees) {
  const Polyline square{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
  for (int j = 0; j < 4; ++j) EXPECT_TRUE(isCorner(square, j));
  const Polyline hexagon = regularPolygon(6, 1);  // 120 degrees exactly: no corner
  const Polyline octagon = regularPolygon(8, 1);
  const Polyline pentagon = regularPolygon(5, 1);  // 108 degrees
  for (int j = 0; j < 6; ++j) EXPECT_FALSE(isCorner(octagon, j));
  for (int j = 0; j < 5; ++j) EXPECT_TRUE(isCorner(pentagon, j));
  // Rounding in cos and sin can put a hexagon's angle on either side of 120 degrees, so the test
  // only asks that the first three vertices are not all corners.
  EXPECT_FALSE(isCorner(hexagon, 0) && isCorner(hexagon, 1) && isCorner(hexagon, 2));
  const Polyline withDuplicate{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 0)};
  // Points 0 and 3 coincide, so the edge between them has no length and no direction to measure an
  // angle from.
  EXPECT_FALSE(isCorner(withDuplicate, 0));
  EXPECT_FALSE(isCorner(withDuplicate, 3));
}

TEST(PolylineOps, NearestSegmentHonoursLimitAndClosure) {
  const Polyline open{Vec2(0, 0), Vec2(2, 0), Vec2(2, 2)};
  // The limit behaves as a squared distance: 0.1 away gives 0.01, within 0.05, while 0.3 away
  // gives 0.09 and is refused below.
  NearestSegment n = nearestSegment(open, Vec2(1, 0.1), false, 0.05);
  EXPECT_EQ(n.index, 0);
  EXPECT_TRUE(n.closest.isApprox(Vec2(1, 0)));
  EXPECT_EQ(nearestSegment(open, Vec2(1, 0.3), false, 0.05).index, -1);
  // The closing segment (2,2)-(0,0) only counts when closed.
  EXPECT_EQ(nearestSegment(open, Vec2(0.9, 1.1), false, 0.1).index, -1);
  n = nearestSegment(open, Vec2(0.9, 1.1), true, 0.1);
  EXPECT_EQ(n.index, 2);
  EXPECT_TRUE(n.closest.isApprox(Vec2(1, 1)));
}

TEST(PolylineOps, HoleSeedLiesInsideTheHole) {
  struct Case {
    const char* name;
    Polyline loop;
  };
  // An L shape: the normal from the middle of its closing segment meets two sides.
  const Case cases[] = {
      {"square", {Vec2(1, 1), Vec2(2, 1), Vec2(2, 2), Vec2(1, 2)}},
      {"triangle", {Vec2(0, 0), Vec2(4, 0), Vec2(0, 3)}},
      {"L shape", {Vec2(0, 0), Vec2(2, 0), Vec2(2, 1), Vec2(1, 1), Vec2(1, 2), Vec2(0, 2)}},
  };
  for (const Case& c : cases) {
    Polyline reversed = c.loop;
    // Keeping the first vertex in place flips the orientation and also changes which edge closes
    // the loop.
    std::reverse(reversed.begin() + 1, reversed.end());
    int found = 0;
    for (const Polyline& loop : {c.loop, reversed}) {
      SCOPED_TRACE(std::string(c.name) + (&loop == &c.loop ? "" : " reversed"));
      Vec2 seed;
      if (!findHoleSeed(loop, seed)) continue;  // the caller reverses the loop and tries again
      ++found;
      // Inside: the winding number about the seed is +-1.
      double winding = 0;
      // Adds the signed angle each edge spans as seen from the seed. From the centre of a square
      // that is four quarter turns; from a point outside, the angles cancel to 0.
      for (size_t i = 0; i < loop.size(); ++i) {
        const Vec2 a = loop[i] - seed, b = loop[(i + 1) % loop.size()] - seed;
        winding += std::atan2(a.x() * b.y() - a.y() * b.x(), a.dot(b));
      }
      EXPECT_NEAR(std::abs(winding), 2 * std::numbers::pi, 1e-9);
    }
    // One direction may fail, but a loop that gives no seed either way is an error.
    EXPECT_GE(found, 1) << c.name;
  }
}

TEST(PolylineOps, HoleOfTwoPointsIsACut) {
  testing::ConsoleCapture capture;
  Vec2 seed;
  EXPECT_FALSE(findHoleSeed({Vec2(0, 0), Vec2(1, 0)}, seed));
  EXPECT_EQ(capture.err(), "Error! the hole is actually a cut\n");
}

}  // namespace
}  // namespace corvane
