#include "view/screen_stroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace corvane {
namespace {

constexpr float kTolerance = 1e-4f;

// A stroke started at the first point and pulled freehand through the others.
ScreenStroke drawFreehand(const std::vector<ScreenPoint>& path, float minDist) {
  ScreenStroke stroke(path.front().x(), path.front().y(), 0.0f);
  for (std::size_t i = 1; i < path.size(); ++i) addFreehandPoint(stroke, path[i].x(), path[i].y(), minDist);
  return stroke;
}

// A stroke with exactly the given points (normals (1, 0)).
ScreenStroke strokeThrough(const std::vector<ScreenPoint>& points, bool closed) {
  ScreenStroke stroke(points.front().x(), points.front().y(), 0.0f);
  for (std::size_t i = 1; i < points.size(); ++i) {
    stroke.points.push_back(points[i]);
    stroke.normals.push_back(ScreenPoint(1.0f, 0.0f));
  }
  stroke.closed = closed;
  return stroke;
}

void expectNear(const ScreenPoint& actual, const ScreenPoint& expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x(), expected.x(), tolerance);
  EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

TEST(ScreenStroke, CreateStartsOnePointStroke) {
  const ScreenStroke stroke(12.0f, 34.0f, 6.5f);
  ASSERT_EQ(stroke.points.size(), 1u);
  ASSERT_EQ(stroke.normals.size(), 1u);
  EXPECT_EQ(stroke.points[0], ScreenPoint(12.0f, 34.0f));
  EXPECT_EQ(stroke.normals[0], ScreenPoint(1.0f, 0.0f));
  EXPECT_EQ(stroke.colour, Eigen::Vector4f(0.0f, 1.0f, 0.0f, 0.5f));
  EXPECT_EQ(stroke.halfWidth, 6.5f);
  EXPECT_EQ(stroke.startX, 12.0f);
  EXPECT_EQ(stroke.startY, 34.0f);
  EXPECT_FALSE(stroke.closed);
  EXPECT_TRUE(stroke.appendNext);
}

// One pointer move from (5, 5) by `offset`, minDist 10: nothing up to 10 px, the point itself up
// to 1.5 minDist, then trunc(|offset| / 15) evenly spaced points in between.
TEST(ScreenStroke, FreehandAddKeepsPointsBetweenMinDistAndOneAndAHalfMinDistApart) {
  struct Case {
    const char* name;
    ScreenPoint offset;
    std::size_t points;
  };
  const Case cases[] = {
      {"short move adds nothing", {4.0f, 0.0f}, 1},
      {"exactly minDist adds nothing", {0.0f, -10.0f}, 1},
      {"just over minDist adds the point", {10.5f, 0.0f}, 2},
      {"just under 1.5 minDist adds the point only", {0.0f, 14.9f}, 2},
      {"exactly 1.5 minDist fills the midpoint", {-15.0f, 0.0f}, 3},
      {"50 px diagonal fills three", {30.0f, 40.0f}, 5},
      {"100 px fills six", {100.0f, 0.0f}, 8},
  };
  const float minDist = 10.0f;
  const ScreenPoint start(5.0f, 5.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenPoint end = start + c.offset;
    const ScreenStroke stroke = drawFreehand({start, end}, minDist);
    ASSERT_EQ(stroke.points.size(), c.points);
    ASSERT_EQ(stroke.normals.size(), c.points);
    if (c.points == 1) continue;
    EXPECT_EQ(stroke.points.back(), end);
    const float spacing = c.offset.norm() / float(c.points - 1);
    EXPECT_LE(spacing, 1.5f * minDist);
    for (std::size_t i = 1; i < c.points; ++i) {
      expectNear(stroke.points[i], start + c.offset * float(i) / float(c.points - 1));
    }
    // A straight stroke has one normal everywhere: the direction turned a quarter to the left.
    const ScreenPoint left = ScreenPoint(-c.offset.y(), c.offset.x()).normalized();
    for (const ScreenPoint& n : stroke.normals) expectNear(n, left);
  }
}

TEST(ScreenStroke, FreehandPointsAreNeverFartherApartThanOneAndAHalfMinDist) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> step(0.0f, 60.0f), sideways(-40.0f, 40.0f);
  for (const float minDist : {3.0f, 10.0f, 40.0f}) {
    SCOPED_TRACE(minDist);
    std::vector<ScreenPoint> path{ScreenPoint(0.0f, 300.0f)};
    for (int i = 0; i < 200; ++i) path.push_back(path.back() + ScreenPoint(step(random), sideways(random)));
    const ScreenStroke stroke = drawFreehand(path, minDist);
    ASSERT_FALSE(stroke.closed);
    ASSERT_EQ(stroke.points.size(), stroke.normals.size());
    for (std::size_t i = 1; i < stroke.points.size(); ++i) {
      const float gap = (stroke.points[i] - stroke.points[i - 1]).norm();
      EXPECT_LE(gap, 1.5f * minDist * (1 + 1e-5f)) << i;
      EXPECT_GT(gap, 0.0f) << i;
    }
    for (const ScreenPoint& n : stroke.normals) EXPECT_NEAR(n.norm(), 1.0f, kTolerance);
  }
}

// Along an arc of a circle the inner normals point at the centre: each is the mean of the normals
// of the two chords beside it.
TEST(ScreenStroke, FreehandNormalsOnACircularArcPointAtTheCentre) {
  const ScreenPoint centre(200.0f, 150.0f);
  const float radius = 100.0f;
  std::vector<ScreenPoint> arc;
  for (int k = 0; k <= 20; ++k) {
    const float t = 0.1f * float(k);
    arc.push_back(centre + radius * ScreenPoint(std::cos(t), std::sin(t)));
  }
  // Chords are 9.996 px: above minDist 8 and below 12.
  const ScreenStroke stroke = drawFreehand(arc, 8.0f);
  ASSERT_EQ(stroke.points.size(), arc.size());
  for (std::size_t k = 1; k + 1 < arc.size(); ++k) {
    SCOPED_TRACE(k);
    expectNear(stroke.normals[k], (centre - arc[k]) / radius);
  }
}

TEST(ScreenStroke, FreehandStrokeClosesWhenItReturnsToItsStart) {
  struct Case {
    const char* name;
    std::vector<ScreenPoint> path;
    bool closed;
    std::size_t points;
  };
  const std::vector<ScreenPoint> square{{0, 0}, {12, 0}, {24, 0}, {24, 12}, {24, 24}, {12, 24}, {0, 24}, {0, 12}};
  const auto squareThen = [&](ScreenPoint last) {
    std::vector<ScreenPoint> path = square;
    path.push_back(last);
    return path;
  };
  const Case cases[] = {
      {"within minDist/2 snaps onto the first point", squareThen({3, 0}), true, 9},
      {"at exactly minDist/2 stays open", squareThen({5, 0}), false, 9},
      {"a far jump back fills the gap up to the first point", {{0, 0}, {12, 0}, {24, 0}, {24, 12}, {1, 0}}, true, 6},
      {"with fewer than four points it does not close", {{0, 0}, {12, 0}, {12, 12}, {1, 1}}, false, 5},
      {"within minDist of the last point it closes without adding",
       {{0, 0}, {11, 0}, {11, 11}, {0, 8}, {0, 4}},
       true,
       4},
  };
  const float minDist = 10.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenStroke stroke = drawFreehand(c.path, minDist);
    EXPECT_EQ(stroke.closed, c.closed);
    ASSERT_EQ(stroke.points.size(), c.points);
    ASSERT_EQ(stroke.normals.size(), c.points);
    for (std::size_t i = 1; i < stroke.points.size(); ++i) {
      EXPECT_LE((stroke.points[i] - stroke.points[i - 1]).norm(), 1.5f * minDist + kTolerance);
    }
    if (!c.closed) continue;
    if (c.points > 4) {
      // The closing point lies on the first and shares its unit normal.
      EXPECT_EQ(stroke.points.back(), stroke.points.front());
      expectNear(stroke.normals.back(), stroke.normals.front());
      EXPECT_NEAR(stroke.normals.front().norm(), 1.0f, kTolerance);
    }
    // Once closed, freehand adds change nothing.
    const std::vector<ScreenPoint> before = stroke.points;
    addFreehandPoint(stroke, 100.0f, 100.0f, minDist);
    addFreehandPoint(stroke, 1.0f, 1.0f, minDist);
    EXPECT_EQ(stroke.points, before);
  }
}

TEST(ScreenStroke, RubberBandAppendsAfterCreateAndFixThenMovesTheEnd) {
  ScreenStroke stroke(0.0f, 0.0f, 5.0f);
  moveRubberBand(stroke, 10.0f, 0.0f);
  ASSERT_EQ(stroke.points.size(), 2u);
  EXPECT_FALSE(stroke.appendNext);
  EXPECT_EQ(stroke.normals[0], ScreenPoint(0.0f, 1.0f));

  moveRubberBand(stroke, 20.0f, 0.0f);  // no fix in between: the end moves
  ASSERT_EQ(stroke.points.size(), 2u);
  EXPECT_EQ(stroke.points[1], ScreenPoint(20.0f, 0.0f));
  EXPECT_EQ(stroke.normals[1], ScreenPoint(0.0f, 1.0f));

  fixVertex(stroke, 5.0f);
  EXPECT_TRUE(stroke.appendNext);
  moveRubberBand(stroke, 20.0f, 20.0f);
  ASSERT_EQ(stroke.points.size(), 3u);
  // The corner's normal bisects the two segments' left normals (0, 1) and (-1, 0).
  const float h = std::sqrt(0.5f);
  expectNear(stroke.normals[1], ScreenPoint(-h, h));
  expectNear(stroke.normals[2], ScreenPoint(-1.0f, 0.0f));
  moveRubberBand(stroke, 20.0f, 30.0f);
  ASSERT_EQ(stroke.points.size(), 3u);
  EXPECT_EQ(stroke.points[2], ScreenPoint(20.0f, 30.0f));

  // Fixing a vertex with three points folds the end normal into the one before.
  fixVertex(stroke, 5.0f);
  expectNear(stroke.normals[1], ScreenPoint(-h - 1.0f, h).normalized());
  expectNear(stroke.normals[2], ScreenPoint(-1.0f, 0.0f));

  endPolyline(stroke, 5.0f);
  EXPECT_EQ(stroke.halfWidth, 0.0f);
  EXPECT_EQ(stroke.points.size(), 3u);
}

TEST(ScreenStroke, FixAndEndBelowTheSampleThresholdChangeNothing) {
  struct Case {
    const char* name;
    void (*apply)(ScreenStroke&);
  };
  const Case cases[] = {
      {"fix vertex with s below 0.001", [](ScreenStroke& s) { fixVertex(s, 0.0009f); }},
      {"end polyline with s below 0.001", [](ScreenStroke& s) { endPolyline(s, 0.0009f); }},
      {"end polyline with negative s", [](ScreenStroke& s) { endPolyline(s, -1.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenStroke stroke(0.0f, 0.0f, 4.0f);
    moveRubberBand(stroke, 10.0f, 0.0f);
    fixVertex(stroke, 1.0f);
    moveRubberBand(stroke, 10.0f, 10.0f);
    const ScreenStroke before = stroke;
    c.apply(stroke);
    EXPECT_EQ(stroke.points, before.points);
    EXPECT_EQ(stroke.normals, before.normals);
    EXPECT_EQ(stroke.appendNext, before.appendNext);
    EXPECT_EQ(stroke.halfWidth, before.halfWidth);
  }
  // Fixing needs a segment: a lone point keeps appending.
  ScreenStroke single(0.0f, 0.0f, 4.0f);
  single.appendNext = false;
  fixVertex(single, 1.0f);
  EXPECT_FALSE(single.appendNext);
  // At exactly 0.001 both act.
  ScreenStroke edge(0.0f, 0.0f, 4.0f);
  moveRubberBand(edge, 10.0f, 0.0f);
  fixVertex(edge, 0.001f);
  endPolyline(edge, 0.001f);
  EXPECT_TRUE(edge.appendNext);
  EXPECT_EQ(edge.halfWidth, 0.0f);
}

TEST(ScreenStroke, SmoothingKeepsOpenEndsAndStraightEvenLines) {
  ScreenStroke two = strokeThrough({{0, 0}, {30, 40}}, false);
  smoothStroke(two);
  EXPECT_EQ(two.points, (std::vector<ScreenPoint>{{0, 0}, {30, 40}}));

  std::vector<ScreenPoint> line;
  for (int k = 0; k < 7; ++k) line.push_back(ScreenPoint(3.0f + 5.0f * k, 2.0f - 4.0f * k));
  ScreenStroke straight = strokeThrough(line, false);
  smoothStroke(straight);
  for (std::size_t k = 0; k < line.size(); ++k) expectNear(straight.points[k], line[k]);

  // A zigzag is flattened towards its mid line but keeps its end points.
  ScreenStroke zigzag = strokeThrough({{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}}, false);
  smoothStroke(zigzag);
  EXPECT_EQ(zigzag.points.front(), ScreenPoint(0, 0));
  EXPECT_EQ(zigzag.points.back(), ScreenPoint(40, 0));
  for (std::size_t k = 1; k + 1 < zigzag.points.size(); ++k) {
    EXPECT_GT(zigzag.points[k].y(), 0.0f);
    EXPECT_LT(zigzag.points[k].y(), 10.0f);
  }
}

TEST(ScreenStroke, SmoothingAClosedStrokeShrinksItAboutItsCentroid) {
  ScreenStroke triangle = strokeThrough({{0, 0}, {30, 0}, {0, 60}}, true);
  smoothStroke(triangle);
  for (const ScreenPoint& p : triangle.points) expectNear(p, ScreenPoint(10, 20));

  // Cyclic averaging scales a regular n-gon about its centre by (1 + 2 cos(2 pi / n)) / 3 a pass.
  for (const int n : {5, 6, 12}) {
    SCOPED_TRACE(n);
    const ScreenPoint centre(320.0f, 240.0f);
    const float radius = 80.0f;
    std::vector<ScreenPoint> polygon;
    for (int k = 0; k < n; ++k) {
      const float a = 2.0f * std::numbers::pi_v<float> * float(k) / float(n) + 0.3f;
      polygon.push_back(centre + radius * ScreenPoint(std::cos(a), std::sin(a)));
    }
    ScreenStroke stroke = strokeThrough(polygon, true);
    const std::vector<ScreenPoint> normals = stroke.normals;
    smoothStroke(stroke);
    const float factor = (1.0f + 2.0f * std::cos(2.0f * std::numbers::pi_v<float> / float(n))) / 3.0f;
    for (int k = 0; k < n; ++k) expectNear(stroke.points[k], centre + factor * factor * (polygon[k] - centre), 1e-3f);
    EXPECT_EQ(stroke.normals, normals);
  }
}

// A sample distance of 0 must not divide by zero when filling gaps: every new position is added
// as it is, a repeated one is not.
TEST(ScreenStroke, FreehandAddWithZeroMinDistAddsEveryNewPositionWithoutFilling) {
  ScreenStroke stroke(0.0f, 0.0f, 0.0f);
  addFreehandPoint(stroke, 50.0f, 0.0f, 0.0f);
  addFreehandPoint(stroke, 50.0f, 0.0f, 0.0f);
  addFreehandPoint(stroke, 50.0f, 0.5f, 0.0f);
  EXPECT_EQ(stroke.points, (std::vector<ScreenPoint>{{0, 0}, {50, 0}, {50, 0.5f}}));
  EXPECT_EQ(stroke.normals.size(), 3u);
  EXPECT_FALSE(stroke.closed);
}

// A bogus pointer position far off with a tiny sample distance would ask for billions of
// filling points; the fill is bounded and the stroke still ends at the position.
TEST(ScreenStroke, FreehandGapFillingIsBounded) {
  ScreenStroke stroke(0.0f, 0.0f, 0.0f);
  addFreehandPoint(stroke, 1.0e9f, 0.0f, 1.0e-3f);
  EXPECT_LE(stroke.points.size(), (std::size_t{1} << 20) + 2);
  EXPECT_EQ(stroke.points.back(), ScreenPoint(1.0e9f, 0.0f));
  EXPECT_EQ(stroke.points.size(), stroke.normals.size());
}

}  // namespace
}  // namespace corvane
