/*
 * Clips strokes against a square patch, with or without a square hole, and compares the surviving
 * pieces with expected ones. The first test turns the pieces into short text, so one string shows
 * their order, points and whether each end was cut. The second repeats one crossing at very
 * different sizes and checks coordinates directly, which the two-decimal text could not do.
 */
#include "numerics/region_clip.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane {
namespace {

//   (0,4) +-----------+ (4,4)
//         |   +---+   |        the square patch, and the same with a hole
//         |   |   |   |        from (1.5,1.5) to (2.5,2.5)
//         |   +---+   |
//   (0,0) +-----------+ (4,0)
const Polyline kSquare = {Vec2(0, 0), Vec2(4, 0), Vec2(4, 4), Vec2(0, 4)};
// Runs counter-clockwise like the outline, so the hole must be recognised without relying on an
// opposite winding.
const Polyline kHole = {Vec2(1.5, 1.5), Vec2(2.5, 1.5), Vec2(2.5, 2.5), Vec2(1.5, 2.5)};

// Four characters of the six-decimal text leave two decimals for a one-digit, non-negative number.
// They are cut off, not rounded: 3.999999 would read 3.99. No pieces give an empty string.
std::string describe(const std::vector<ClippedPiece>& pieces) {
  std::string text;
  for (const ClippedPiece& piece : pieces) {
    text += piece.startCut ? "[" : "(";
    for (const Vec2& p : piece.points)
      text += " " + std::to_string(p.x()).substr(0, 4) + "," + std::to_string(p.y()).substr(0, 4);
    text += piece.endCut ? " ]" : " )";
  }
  return text;
}

TEST(RegionClip, KeepsThePartsOfAStrokeInsideThePatch) {
  const struct {
    const char* name;
    Polyline stroke;
    bool withHole;
    const char* pieces;  // "(" and ")" at the stroke's own ends, "[" and "]" where it was cut
  } cases[] = {
      {"inside throughout", {Vec2(1, 1), Vec2(3, 3)}, false, "( 1.00,1.00 3.00,3.00 )"},
      {"across the patch", {Vec2(-2, 2), Vec2(6, 2)}, false, "[ 0.00,2.00 4.00,2.00 ]"},
      {"from inside out", {Vec2(2, 2), Vec2(3, 2), Vec2(6, 2)}, false, "( 2.00,2.00 3.00,2.00 4.00,2.00 ]"},
      {"out and back in",
       {Vec2(1, 1), Vec2(1, -1), Vec2(3, -1), Vec2(3, 1)},
       false,
       "( 1.00,1.00 1.00,0.00 ][ 3.00,0.00 3.00,1.00 )"},
      {"across the hole", {Vec2(0.5, 2), Vec2(3.5, 2)}, true, "( 0.50,2.00 1.50,2.00 ][ 2.50,2.00 3.50,2.00 )"},
      {"through two corners", {Vec2(-1, -1), Vec2(5, 5)}, false, "[ 0.00,0.00 4.00,4.00 ]"},
      {"outside throughout", {Vec2(5, 5), Vec2(6, 1)}, false, ""},
      {"inside the hole", {Vec2(1.8, 2), Vec2(2.2, 2)}, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Polyline> loops{kSquare};
    if (c.withHole) loops.push_back(kHole);
    EXPECT_EQ(describe(clipStrokeToRegion(c.stroke, loops)), c.pieces);
  }
}

TEST(RegionClip, CutEndsLieOnTheOutlineAtAnyScale) {
  // The tolerance grows with the scale, so a fixed absolute epsilon in the clipping would show up
  // at one of the extremes.
  for (double scale : {1e-6, 1.0, 1e6}) {
    SCOPED_TRACE(scale);
    Polyline square;
    for (const Vec2& p : kSquare) square.push_back(scale * p);
    const Polyline stroke = {scale * Vec2(-1, 0.3), scale * Vec2(2, 1.7), scale * Vec2(5, 3.9)};
    const auto pieces = clipStrokeToRegion(stroke, {square});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0].points.front().x(), 0, 1e-12 * scale);
    EXPECT_NEAR(pieces[0].points.back().x(), 4 * scale, 1e-12 * scale);
    // The middle point is inside the square and must be passed on bit for bit; only the ends are
    // computed, here at x = 0 and x = 4 times the scale.
    EXPECT_EQ(pieces[0].points[1], stroke[1]);
  }
}

}  // namespace
}  // namespace corvane
