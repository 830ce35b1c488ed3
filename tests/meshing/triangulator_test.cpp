/*
 * The constrained triangulation is checked here on its own, without a scene. Each test adds
 * points, then segments that refer to them by index, and calls `compute` before reading the
 * result. Input points keep their indices there and inserted ones follow, so the indices returned
 * by `addPoint` can be used to examine the triangles. The cases cover the area bound, holes,
 * markers, coinciding points, input without area and a segment that passes through a point.
 */
#include "meshing/triangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "meshing/triangle_quality.h"

namespace corvane {
namespace {

double triangleArea(const TriangulationResult& r, const std::array<int, 3>& t) {
  const Vec2 a = r.points[t[0]], b = r.points[t[1]], c = r.points[t[2]];
  return 0.5 * std::abs((b - a).x() * (c - a).y() - (b - a).y() * (c - a).x());
}

double smallestAngleDegrees(const TriangulationResult& r) {
  return testing::smallestAngleDegrees(r.points, r.triangles);
}

std::set<std::pair<int, int>> edgesOf(const TriangulationResult& r) {
  // Each edge is stored with the smaller index first, so two triangles that share it yield one
  // entry whatever their winding.
  std::set<std::pair<int, int>> edges;
  for (const auto& t : r.triangles)
    for (int k = 0; k < 3; ++k) edges.insert(std::minmax(t[k], t[(k + 1) % 3]));
  return edges;
}

// A closed loop of points resampled so no segment exceeds `step`, added with segments.
std::vector<int> addLoop(Triangulator& t, const Polyline& corners, double step, int marker) {
  std::vector<int> ids;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
    // Rounding up keeps pieces within `step`: a side of 1 at step 0.2 gives 5, while a side of 4
    // at step 10 stays whole. The lower limit of 1 keeps the start corner even when a side has no
    // length.
    const int pieces = std::max(1, static_cast<int>(std::ceil((b - a).norm() / step)));
    // Stops before the end of the side, because that corner is added as the start of the next one.
    for (int k = 0; k < pieces; ++k) ids.push_back(t.addPoint(a + (b - a) * k / pieces, 0));
  }
  // The modulo joins the last point back to the first and closes the loop.
  for (size_t i = 0; i < ids.size(); ++i) t.addSegment(ids[i], ids[(i + 1) % ids.size()], marker);
  return ids;
}

struct Case {
  const char* name;
  // A factor of 40 gives a step of 8, longer than any side, so each side stays a single segment.
  double step;  // input segment length relative to reso
};

class TriangulatorCases : public ::testing::TestWithParam<Case> {};

//   (0,3) +-----------------+ (4,3)
//         |    +-------+    |
//         |    | hole  |    |        fold: (0.5,0.5) -> (3.5,0.5), marker 8888 + 1
//         |    +-------+    |        arc point (3.7, 2.7), marker 5555 + 2
//   (0,0) +-----------------+ (4,0)
TEST_P(TriangulatorCases, MeetsTheBoundWithoutSplittingSegmentsAndKeepsHolesOut) {
  const double reso = 0.2;
  Triangulator t;
  addLoop(t, {Vec2(0, 0), Vec2(4, 0), Vec2(4, 3), Vec2(0, 3)}, GetParam().step * reso, 0);
  addLoop(t, {Vec2(1.5, 1), Vec2(2.5, 1), Vec2(2.5, 2), Vec2(1.5, 2)}, GetParam().step * reso, 0);
  // The seed must lie inside the inner loop; it marks the region to be left without triangles.
  t.addHole(Vec2(2, 1.5));
  const int foldStart = t.addPoint(Vec2(0.5, 0.5), 0);
  const int foldEnd = t.addPoint(Vec2(3.5, 0.5), 0);
  t.addSegment(foldStart, foldEnd, kFoldMarkerBase + 1);
  const int arcPoint = t.addPoint(Vec2(3.7, 2.7), kSewArcMarkerBase + 2);
  // Indices are handed out in order and the arc point is added last, so its index plus one is the
  // number of input points. Later indices belong to points inserted by `compute`.
  const int inputCount = arcPoint + 1;
  t.setMaxArea(triangleAreaBound(reso));
  ASSERT_TRUE(t.compute());
  const TriangulationResult& r = t.result();

  ASSERT_GE(r.points.size(), static_cast<size_t>(inputCount));
  EXPECT_EQ(r.points[foldStart], Vec2(0.5, 0.5));
  EXPECT_EQ(r.pointMarkers[arcPoint], kSewArcMarkerBase + 2);
  // Inserted points carry no marker, so they cannot be mistaken for arc points.
  for (size_t i = inputCount; i < r.points.size(); ++i) EXPECT_EQ(r.pointMarkers[i], 0);

  double total = 0;
  for (const auto& tri : r.triangles) {
    const double area = triangleArea(r, tri);
    EXPECT_LE(area, triangleAreaBound(reso) * (1 + 1e-9));
    total += area;
    const Vec2 centroid = (r.points[tri[0]] + r.points[tri[1]] + r.points[tri[2]]) / 3;
    EXPECT_FALSE(centroid.x() > 1.5 && centroid.x() < 2.5 && centroid.y() > 1 && centroid.y() < 2) << "in the hole";
  }
  // The 4 by 3 rectangle less the 1 by 1 hole: no gaps, and no triangles outside.
  EXPECT_NEAR(total, 12 - 1, 1e-9);

  // Every input segment is an edge of the mesh: nothing was inserted on it.
  const auto edges = edgesOf(r);
  ASSERT_EQ(r.segments.size(), r.segmentMarkers.size());
  int foldSegments = 0;
  for (size_t s = 0; s < r.segments.size(); ++s) {
    EXPECT_TRUE(edges.count(std::minmax(r.segments[s][0], r.segments[s][1])));
    // Both ends are input points, so no segment was cut at an inserted one.
    EXPECT_LT(r.segments[s][0], inputCount);
    EXPECT_LT(r.segments[s][1], inputCount);
    if (r.segmentMarkers[s] == kFoldMarkerBase + 1) ++foldSegments;
  }
  // The fold is 3 long, fifteen times the resolution, and still comes out in one piece.
  EXPECT_EQ(foldSegments, 1);
  RecordProperty("smallest_angle", std::to_string(smallestAngleDegrees(r)));
  // The angle is reported rather than asserted: long segments that may not be split can force thin
  // triangles beside them.
  std::printf("[ %s ] %zu triangles, smallest angle %.2f degrees\n", GetParam().name, r.triangles.size(),
              smallestAngleDegrees(r));
}

INSTANTIATE_TEST_SUITE_P(Steps, TriangulatorCases,
                         ::testing::Values(Case{"resampled border", 1.0}, Case{"long sketched segments", 40.0}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // descriptive case names with spaces cannot be used here.
                           return std::string(info.param.step > 1 ? "LongSegments" : "Resampled");
                         });

TEST(Triangulator, DuplicateInputPointsShareOneVertex) {
  Triangulator t;
  const int a = t.addPoint(Vec2(0, 0), 0), b = t.addPoint(Vec2(1, 0), 0), c = t.addPoint(Vec2(0, 1), 0);
  // Has the position of b but an index of its own. It stays in the point list, which keeps other
  // indices valid, while the triangle must use b.
  const int again = t.addPoint(Vec2(1, 0), kSewArcMarkerBase);
  t.addSegment(a, b, 0);
  t.addSegment(b, c, 0);
  t.addSegment(c, a, 0);
  ASSERT_TRUE(t.compute());
  ASSERT_EQ(t.result().triangles.size(), 1u);
  EXPECT_EQ(t.result().points.size(), 4u);
  for (int corner : t.result().triangles[0]) EXPECT_NE(corner, again);
}

// Two strokes resampled through the same crossing meet at points one rounding step apart: they
// must become one vertex, or a sliver triangle of zero area appears between them.
TEST(Triangulator, PointsOneRoundingStepApartShareOneVertex) {
  Triangulator t;
  addLoop(t, {Vec2(0, 0), Vec2(4, 0), Vec2(4, 2), Vec2(0, 2)}, 10, 0);
  const int below = t.addPoint(Vec2(3, 0.8), 0), above = t.addPoint(Vec2(3, 1.2), 0);
  const int crossing = t.addPoint(Vec2(3, 1), 0);
  const int left = t.addPoint(Vec2(2.8, 1), 0), right = t.addPoint(Vec2(3.2, 1), 0);
  // The next double above 3, about 4e-16 further right: an exact comparison would treat it as a
  // different point from `crossing`.
  const int again = t.addPoint(Vec2(std::nextafter(3.0, 4.0), 1), 0);
  t.addSegment(below, crossing, kFoldMarkerBase);
  t.addSegment(crossing, above, kFoldMarkerBase);
  // The second stroke refers to the duplicate, so its segments have to be attached to `crossing`
  // for both strokes to meet in one vertex.
  t.addSegment(left, again, kFoldMarkerBase + 1);
  t.addSegment(again, right, kFoldMarkerBase + 1);
  t.setMaxArea(0.05);
  ASSERT_TRUE(t.compute());
  for (const auto& triangle : t.result().triangles) {
    EXPECT_GT(triangleArea(t.result(), triangle), 1e-6);
    for (int corner : triangle) EXPECT_NE(corner, again);
  }
}

TEST(Triangulator, DegenerateInputFails) {
  Triangulator t;
  // Collinear points span no area, so `compute` must return false and leave no triangles.
  const int a = t.addPoint(Vec2(0, 0), 0), b = t.addPoint(Vec2(1, 0), 0), c = t.addPoint(Vec2(2, 0), 0);
  t.addSegment(a, b, 0);
  t.addSegment(b, c, 0);
  EXPECT_FALSE(t.compute());
  EXPECT_TRUE(t.result().triangles.empty());
  // After the reset there is no input at all, and that must fail in the same way.
  t.reset();
  EXPECT_FALSE(t.compute());
}

TEST(Triangulator, SegmentThroughAnInputPointComesOutInPieces) {
  Triangulator t;
  addLoop(t, {Vec2(0, 0), Vec2(2, 0), Vec2(2, 2), Vec2(0, 2)}, 10, 0);
  // m lies exactly on the line from a to b, though the segment does not mention it.
  const int a = t.addPoint(Vec2(0.5, 1), 0), m = t.addPoint(Vec2(1, 1), 0), b = t.addPoint(Vec2(1.5, 1), 0);
  t.addSegment(a, b, kFoldMarkerBase);
  ASSERT_TRUE(t.compute());
  std::set<std::pair<int, int>> folds;
  for (size_t s = 0; s < t.result().segments.size(); ++s)
    if (t.result().segmentMarkers[s] == kFoldMarkerBase)
      folds.insert(std::minmax(t.result().segments[s][0], t.result().segments[s][1]));
  // Both pieces, a-m and m-b, must inherit the fold marker, or part of the fold would be lost.
  EXPECT_EQ(folds, (std::set<std::pair<int, int>>{std::minmax(a, m), std::minmax(m, b)}));
}

TEST(Triangulator, AreaBoundIsComputedInSinglePrecision) {
  // Rounding to float at each step gives a slightly different value from the same product in
  // double. The second check makes sure that the difference is real, so the first one cannot pass
  // with double arithmetic.
  EXPECT_EQ(triangleAreaBound(0.2), static_cast<double>(0.7f * 0.2f * 0.2f));
  EXPECT_NE(triangleAreaBound(0.2), 0.7 * 0.2 * 0.2);
}

}  // namespace
}  // namespace corvane
