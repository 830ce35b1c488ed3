/*
 * Runs updateFoldNormals on short polylines and compares the result, one normal per point, with
 * values worked out by hand, including lines with no usable direction.
 */
#include "model/fold_stroke.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane {
namespace {

TEST(FoldStroke, NormalsAreUnitLeftTurnsOfTheLocalDirection) {
  const double h = 1 / std::sqrt(2.0);
  struct Case {
    const char* name;
    Polyline points;
    std::vector<Vec2> normals;
  };
  // Middle point of the right angle: (1, 1) - (0, 0) has unit direction (h, h), whose left turn is
  // (-h, h). Where the difference is zero, as in the middle of doubling back, the normal is zero.
  const Case cases[] = {
      {"straight", {Vec2(0, 0), Vec2(2, 0), Vec2(5, 0)}, {Vec2(0, 1), Vec2(0, 1), Vec2(0, 1)}},
      // Inside, the direction is the central difference, not either neighbouring segment.
      {"right angle", {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)}, {Vec2(0, 1), Vec2(-h, h), Vec2(-1, 0)}},
      {"downward", {Vec2(0, 3), Vec2(0, 1)}, {Vec2(1, 0), Vec2(1, 0)}},
      {"repeated point", {Vec2(2, 2), Vec2(2, 2)}, {Vec2(0, 0), Vec2(0, 0)}},
      {"doubling back", {Vec2(0, 0), Vec2(1, 0), Vec2(0, 0)}, {Vec2(0, 1), Vec2(0, 0), Vec2(0, -1)}},
      {"one point", {Vec2(1, 1)}, {Vec2(0, 0)}},
      {"no points", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FoldStroke stroke;
    stroke.points = c.points;
    // Four stale normals, more than any case has points, so the list must be resized as well as
    // refilled.
    stroke.normals = {Vec2(7, 7), Vec2(7, 7), Vec2(7, 7), Vec2(7, 7)};
    updateFoldNormals(stroke);
    ASSERT_EQ(stroke.normals.size(), c.normals.size());
    for (size_t k = 0; k < c.normals.size(); ++k) EXPECT_LT((stroke.normals[k] - c.normals[k]).norm(), 1e-15) << k;
  }
}

}  // namespace
}  // namespace corvane
