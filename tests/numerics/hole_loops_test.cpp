/*
 * Checks two hole tests on small hand-made loops: whether a loop encloses no area, and what
 * message a hole gets among the loops around it. The shared loops below are nested squares, drawn
 * in the sketch, and both tests reuse them. Loop 0 is the outline, so holes are numbered from 1.
 */
#include "numerics/hole_loops.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane {
namespace {

//   +-----------------+   outline 0..4
//   |  +-----------+  |   big 0.5..3.5
//   |  |  +---+    |  |   small 1..2
//   |  |  +---+ [] |  |   other 2.5..3
//   |  +-----------+  |
//   +-----------------+
const Polyline kOutline = {Vec2(0, 0), Vec2(4, 0), Vec2(4, 4), Vec2(0, 4)};
const Polyline kBig = {Vec2(0.5, 0.5), Vec2(3.5, 0.5), Vec2(3.5, 3.5), Vec2(0.5, 3.5), Vec2(0.5, 0.5)};
const Polyline kSmall = {Vec2(1, 1), Vec2(2, 1), Vec2(2, 2), Vec2(1, 2), Vec2(1, 1)};
// Unlike kBig and kSmall this loop does not repeat its first point, so both ways of writing a loop
// are covered.
const Polyline kOther = {Vec2(2.5, 2.5), Vec2(3, 2.5), Vec2(3, 3), Vec2(2.5, 3)};

TEST(HoleLoops, ACutHasNoArea) {
  struct Case {
    const char* name;
    Polyline loop;
    bool cut;
  };
  // The verdict must not depend on units: the thin triangle, a millionth as high as it is wide,
  // stays a hole at every scale, while rounding in the slanted line must not pass for area.
  for (const double scale : {1e-6, 1.0, 1e9}) {
    SCOPED_TRACE(scale);
    const Case cases[] = {
        {"one point", {Vec2(1, 1), Vec2(1, 1), Vec2(1, 1)}, true},
        {"two points", {Vec2(1, 1), Vec2(2, 3)}, true},
        {"a line there and back", {Vec2(1, 1), Vec2(2, 1), Vec2(3, 1), Vec2(1, 1)}, true},
        {"a slanted line", {Vec2(0.1, 0.3), Vec2(0.7, 2.1), Vec2(0.4, 1.2)}, true},
        {"a triangle", {Vec2(1, 1), Vec2(2, 1), Vec2(1, 2)}, false},
        {"a thin but real triangle", {Vec2(0, 0), Vec2(1, 0), Vec2(0.5, 1e-6)}, false},
        {"a square", kSmall, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Polyline scaled = c.loop;
      for (Vec2& p : scaled) p *= scale;
      EXPECT_EQ(holeIsACut(scaled), c.cut);
    }
  }
}

TEST(HoleLoops, NamesTheHoleThatLiesInsideAnother) {
  struct Case {
    const char* name;
    std::vector<Polyline> loops;
    size_t hole;
    std::string problem;
  };
  // Both directions are tested against earlier holes, but a later one is not looked at: with kBig
  // as hole 1 and kSmall as hole 2, asking about hole 1 gives no message.
  const Case cases[] = {
      {"small inside big", {kOutline, kBig, kSmall}, 2, "hole 2 lies inside hole 1"},
      {"big around small", {kOutline, kSmall, kBig}, 2, "hole 1 lies inside hole 2"},
      {"apart", {kOutline, kSmall, kOther}, 2, ""},
      {"the first hole", {kOutline, kBig, kSmall}, 1, ""},
      {"a cut", {kOutline, {Vec2(1, 1), Vec2(1, 1), Vec2(1, 1)}}, 1, "Error! the hole is actually a cut (hole 1)"},
      {"an empty loop", {kOutline, {}}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(holeLoopProblem(c.loops, c.hole), c.problem);
  }
}

}  // namespace
}  // namespace corvane
