#include "thickfold/thick_fold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "support/test_support.h"
#include "support/thick_folds.h"

namespace corvane {
namespace {

ThickFold folded(std::vector<int> order, double length = 8.0, double thickness = 0.001) {
  return testing::solvedThickFold(std::move(order), length, thickness);
}

using testing::validStackOrders;

struct OrderCase {
  const char* name;
  std::vector<int> order;
  bool valid;
};

TEST(ThickFold, ValidityOfOrders) {
  const std::vector<OrderCase> cases = {
      {"one segment", {0}, true},
      {"two segments upward", {0, 1}, true},
      {"two segments downward", {1, 0}, true},
      {"zig-zag of three", {0, 1, 2}, true},
      // Folds 0 and 1 lie at opposite ends of the stack and never meet.
      {"(0, 2, 1)", {0, 2, 1}, true},
      // Folds 0 and 2 lie at the same end and span [0, 2] and [1, 3]: they cross.
      {"crossing folds", {0, 2, 1, 3}, false},
      {"nested folds", {1, 2, 3, 0}, true},
      {"repeated level", {0, 0}, false},
      {"level outside the stack", {0, 2}, false},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isValidStackOrder(c.order), c.valid);
  }
}

// The valid orders are the ways of folding a strip of n stamps (OEIS A000136).
TEST(ThickFold, ValidOrdersAreTheStampFoldings) {
  const std::vector<size_t> stampFoldings = {1, 2, 6, 16, 50, 144, 462, 1392};
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(validStackOrders(n).size(), stampFoldings[n - 1]) << n;
}

TEST(ThickFold, FoldSidesFollowTheOrderAndParity) {
  EXPECT_EQ(thickFoldSides({0, 1, 2}), (std::vector<bool>{true, false}));
  EXPECT_EQ(thickFoldSides({2, 1, 0}), (std::vector<bool>{false, true}));
  EXPECT_TRUE(thickFoldSides({0}).empty());
}

// Both faces of the strip use up exactly the length, and the cross-section puts every segment in
// the band of its own level, one thickness high, for every valid order.
TEST(ThickFold, EveryValidOrderUsesTheWholeLengthAndStacksByLevel) {
  const double length = 8.0, t = 0.01;
  for (int n = 1; n <= 6; ++n)
    for (const auto& order : validStackOrders(n)) {
      SCOPED_TRACE(::testing::PrintToString(order));
      testing::ConsoleCapture capture;
      ThickFold fold = folded(order, length, t);
      ASSERT_FALSE(fold.dirty);
      const ThickFoldLayout& layout = fold.layout;
      ASSERT_EQ(layout.surfaceA.size(), size_t(n));
      ASSERT_EQ(layout.arcB.size(), size_t(n - 1));
      EXPECT_NEAR(layout.surfaceA.back().end, length, 1e-9);
      EXPECT_NEAR(layout.surfaceB.back().end, length, 1e-9);
      ASSERT_EQ(layout.rodPoints.size(), size_t(2 * (n - 1)));
      ASSERT_EQ(layout.hingePoints.size(), layout.rodPoints.size());
      ASSERT_EQ(layout.hingeAngles.size(), layout.rodPoints.size());
      for (int s = 1; s < n; ++s) {
        // Segment s in frame 2s - 1: face B at y = 0, face A at y = t.
        const Vec2 rod = layout.rodPoints[2 * s - 1];
        const double angle = layout.hingeAngles[2 * s - 1] * std::numbers::pi / 180;
        EXPECT_NEAR(std::abs(std::sin(angle)), 0.0, 1e-12);  // lying flat
        const double yB = rod.y(), yA = rod.y() + std::cos(angle) * t;
        EXPECT_NEAR(std::min(yA, yB), (order[s] - order[0]) * t, 1e-9) << "segment " << s;
        EXPECT_NEAR(std::max(yA, yB), (order[s] - order[0] + 1) * t, 1e-9) << "segment " << s;
      }
      EXPECT_EQ(fold.levelSegment[order[n - 1]], n - 1);
    }
}

// n = 2: one fold of two layers, 2 + 1 fold thicknesses; the level above segment 0 is one
// thickness shorter.
TEST(ThickFold, TwoSegmentsSolveByHand) {
  const ThickFold fold = folded({0, 1}, 8.0, 0.5);
  EXPECT_EQ(fold.foldCount, 3);
  EXPECT_NEAR(fold.offsetSum, -1.0, 1e-12);
  const double base = (8.0 - (3 - 1) * 0.5) / 2;
  ASSERT_EQ(fold.segLength.size(), 3u);
  EXPECT_NEAR(fold.segLength[0], base, 1e-12);
  EXPECT_NEAR(fold.segLength[1], base - 0.5, 1e-12);
  EXPECT_NEAR(fold.segLength[2], base, 1e-12);
  // The bend wraps counter-clockwise about face B: up a quarter, then back along -x.
  EXPECT_EQ(fold.layout.hingeAngles, (std::vector<double>{90, 180}));
  EXPECT_TRUE(fold.layout.hingePoints[0].isApprox(Vec2(base, 0)));
}

TEST(ThickFold, TooShortAStripHasNoSolution) {
  testing::ConsoleCapture capture;
  ThickFold fold = folded({0, 1}, 8.0, 1.0);
  const ThickFoldLayout before = fold.layout;
  capture.clear();
  fold.length = 3.0;  // two layers of thickness 1 need at least 4
  EXPECT_FALSE(fold.solveLengths());
  EXPECT_EQ(capture.out(), "no solution: length=3, thickness=1\n");
  EXPECT_EQ(fold.segLength, (std::vector<double>{1.5, 1.5, 1.5}));
  EXPECT_EQ(fold.layout.surfaceA.back().end, before.surfaceA.back().end);
}

TEST(ThickFold, TheTopLayerCannotMoveUpNorTheBottomDown) {
  testing::ConsoleCapture capture;
  ThickFold fold = folded({0, 1, 2});
  capture.clear();
  fold.selStart = 2;
  fold.selCount = 1;
  EXPECT_FALSE(fold.moveSelection(true));
  EXPECT_EQ(capture.out(), "no valid move can be found\n");
  EXPECT_EQ(fold.order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(fold.selStart, 2);
  capture.clear();
  fold.selStart = 0;
  EXPECT_FALSE(fold.moveSelection(false));
  EXPECT_EQ(capture.out(), "no valid move can be found\n");
}

TEST(ThickFold, ALayerMovesToTheNearestValidPlace) {
  testing::ConsoleCapture capture;
  ThickFold fold = folded({0, 1, 2});
  fold.selStart = 0;  // segment 0
  fold.selCount = 1;
  ASSERT_TRUE(fold.moveSelection(true));
  EXPECT_EQ(fold.order, (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(fold.selStart, 1);
  EXPECT_EQ(fold.levelSegment[fold.selStart], 0);  // the selection follows the layer
  EXPECT_NEAR(fold.layout.surfaceA.back().end, fold.length, 1e-9);
  ASSERT_TRUE(fold.moveSelection(false));
  EXPECT_EQ(fold.order, (std::vector<int>{0, 1, 2}));

  // In the zig-zag of four, segment 1 cannot pass segment 2 alone (the folds at the left would
  // cross), so it goes past it and segment 3 to the top.
  fold = folded({0, 1, 2, 3});
  fold.selStart = 1;
  fold.selCount = 1;
  ASSERT_TRUE(fold.moveSelection(true));
  EXPECT_TRUE(isValidStackOrder(fold.order));
  EXPECT_EQ(fold.levelSegment[fold.selStart], 1);
}

TEST(ThickFold, BlocksOfSeveralLayersMoveWithAWarning) {
  testing::ConsoleCapture capture;
  ThickFold fold = folded({0, 1, 2, 3});
  capture.clear();
  fold.selStart = 0;
  fold.selCount = 2;
  fold.moveSelection(true);
  EXPECT_EQ(capture.out().rfind("Do not support moving more than one layers\n", 0), 0u) << capture.out();
  EXPECT_TRUE(isValidStackOrder(fold.order));
}

// Order (0, 1, 2) needs 7 thicknesses of strip, (1, 0, 2) needs 10: with 8 the move is undone.
TEST(ThickFold, AMoveThatCannotBeSolvedIsUndone) {
  testing::ConsoleCapture capture;
  ThickFold fold = folded({0, 1, 2}, 8.0, 1.0);
  const auto lengths = fold.segLength;
  fold.selStart = 0;
  fold.selCount = 1;
  EXPECT_FALSE(fold.moveSelection(true));
  EXPECT_NE(capture.out().find("no solution: length=8, thickness=1\n"), std::string::npos);
  EXPECT_EQ(fold.order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(fold.selStart, 0);
  EXPECT_EQ(fold.segLength, lengths);
}

TEST(ThickFold, NothingSelectedMovesNothing) {
  testing::ConsoleCapture capture;
  ThickFold fold = folded({0, 1, 2});
  EXPECT_FALSE(fold.moveSelection(true));
  fold.selStart = 2;
  fold.selCount = 2;  // reaching past the top
  EXPECT_FALSE(fold.moveSelection(false));
  EXPECT_EQ(fold.order, (std::vector<int>{0, 1, 2}));
}

TEST(ThickFold, RandomOrdersAreValidAndSolved) {
  testing::ConsoleCapture capture;
  for (int n : {1, 2, 5, 9, 40}) {
    SCOPED_TRACE(n);
    ThickFold fold;
    fold.length = 100;
    fold.selStart = 0;
    fold.selCount = 1;
    ASSERT_TRUE(fold.randomize(n));
    ASSERT_EQ(fold.segmentCount(), n);
    EXPECT_TRUE(isValidStackOrder(fold.order));
    EXPECT_FALSE(fold.hasSelection());
    EXPECT_FALSE(fold.dirty);
    EXPECT_NEAR(fold.layout.surfaceB.back().end, 100, 1e-9);
  }
  // Every valid order of four turns up.
  ThickFold fold;
  std::set<std::vector<int>> seen;
  for (int i = 0; i < 400; ++i) {
    fold.randomize(4);
    seen.insert(fold.order);
  }
  EXPECT_EQ(seen.size(), validStackOrders(4).size());
}

TEST(ThickFold, SegmentCountsOutOfRangeChangeNothing) {
  testing::ConsoleCapture capture;
  ThickFold fold = folded({0, 1});
  EXPECT_FALSE(fold.randomize(-1));
  EXPECT_FALSE(fold.randomize(ThickFold::kMaxSegments + 1));
  EXPECT_NE(capture.out().find("out of range"), std::string::npos);
  EXPECT_EQ(fold.order, (std::vector<int>{0, 1}));
}

TEST(ThickFold, ADoubleClickHeightPicksTheLevel) {
  ThickFold fold = folded({1, 0, 2}, 8.0, 0.5);
  // Segment 0 lies at level 1, drawn from y = 0 to 0.5.
  EXPECT_TRUE(fold.selectLevelAt(0.2));
  EXPECT_EQ(fold.selStart, 1);
  EXPECT_EQ(fold.selCount, 1);
  EXPECT_TRUE(fold.selectLevelAt(-0.3));
  EXPECT_EQ(fold.selStart, 0);
  EXPECT_FALSE(fold.selectLevelAt(1.2));  // above level 2
  EXPECT_FALSE(fold.hasSelection());
  EXPECT_FALSE(fold.selectLevelAt(-0.6));
}

}  // namespace
}  // namespace corvane
