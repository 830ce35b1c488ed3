#include "sketching/fold_sliders.h"

#include <gtest/gtest.h>

#include <numbers>

#include "numerics/angles.h"

namespace corvane {
namespace {

double radians(double degrees) { return degrees * kPi / 180; }

// The ends and the middle of the angle slider, whatever its range: -maxBendAng at 0, a flat fold
// at 180, +maxBendAng at 360.
TEST(FoldSliderPositions, AngleRangeEndsAndFlatFold) {
  for (double maxBendAng : {180.0, 170.0, 120.0, 90.0, 45.0, 1.0}) {
    SCOPED_TRACE(maxBendAng);
    EXPECT_EQ(angleSliderPosition(radians(-maxBendAng), maxBendAng), 0);
    EXPECT_EQ(angleSliderPosition(0, maxBendAng), 180);
    EXPECT_EQ(angleSliderPosition(radians(maxBendAng), maxBendAng), 360);
    EXPECT_DOUBLE_EQ(sliderAngleDegrees(0, maxBendAng), -maxBendAng);
    EXPECT_DOUBLE_EQ(sliderAngleDegrees(180, maxBendAng), 0);
    EXPECT_DOUBLE_EQ(sliderAngleDegrees(360, maxBendAng), maxBendAng);
  }
}

// Positions truncate toward the flat fold, never round; beyond the range they stop at the ends.
TEST(FoldSliderPositions, AnglesBetweenStepsTruncateTowardFlat) {
  const struct {
    double degrees, maxBendAng;
    int position;
  } cases[] = {
      {44.6, 180, 224}, {-44.6, 180, 136}, {0.9, 180, 180}, {-0.9, 180, 180},
      {30, 90, 240},    {-30, 90, 120},    {200, 180, 360}, {-400, 180, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(angleSliderPosition(radians(c.degrees), c.maxBendAng), c.position);
  }
}

// A fold set from a slider position reads back as that position: the stored radians carry
// rounding noise that must not cost a step.
TEST(FoldSliderPositions, EveryPositionSurvivesTheRoundTrip) {
  for (double maxBendAng : {180.0, 170.0, 120.0, 90.0, 45.0}) {
    for (int p = 0; p <= 360; ++p)
      ASSERT_EQ(angleSliderPosition(radians(sliderAngleDegrees(p, maxBendAng)), maxBendAng), p)
          << "maxBendAng " << maxBendAng;
  }
  for (double maxBendWidth : {1.0, 2.0, 0.3, 0.7}) {
    for (int p = 0; p <= 100; ++p)
      ASSERT_EQ(widthSliderPosition(sliderWidth(p, maxBendWidth), maxBendWidth), p) << "maxBendWidth " << maxBendWidth;
  }
}

// The width slider grows to the right: its left end is width 0, its right end the widest fold.
TEST(FoldSliderPositions, WidthSliderGrowsToTheRight) {
  const struct {
    double width, maxBendWidth;
    int percent, position;
  } cases[] = {
      {1, 1, 100, 100},  {0, 1, 0, 0},       {1, 2, 50, 50},   {0.5, 1, 50, 50},
      {0.29, 1, 29, 29}, {0.295, 1, 29, 29}, {3, 1, 100, 100}, {-1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(foldWidthPercent(c.width, c.maxBendWidth), c.percent);
    EXPECT_EQ(widthSliderPosition(c.width, c.maxBendWidth), c.position);
  }
  // With maxBendWidth 2, moving the slider from 50 to 60 widens the fold from 1 to 1.2.
  EXPECT_DOUBLE_EQ(sliderWidth(50, 2), 1);
  EXPECT_DOUBLE_EQ(sliderWidth(60, 2), 1.2);
  EXPECT_DOUBLE_EQ(sliderWidth(100, 1), 1);
  EXPECT_DOUBLE_EQ(sliderWidth(0, 1), 0);
}

}  // namespace
}  // namespace corvane
