#include "sketching/fold_sliders.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane {

double sliderAngleDegrees(int position, double maxBendAng) { return (position - 180) * maxBendAng / 180; }

double sliderWidth(int position, double maxBendWidth) { return position / 100.0 * maxBendWidth; }

namespace {

// trunc, except that a value a few ulps from a whole number is that number: 45 degrees stored as
// radians comes back as 44.999999999999993, which must not drop a slider step.
double truncWhole(double value) {
  const double whole = std::round(value);
  if (std::abs(value - whole) <= 1e-9 * std::max(1.0, std::abs(value))) return whole;
  return std::trunc(value);
}

// A slider position within [0, last]; the middle for a position that is no number (a zero range).
int sliderPosition(double position, int last) {
  if (std::isnan(position)) return last / 2;
  return static_cast<int>(std::clamp(position, 0.0, static_cast<double>(last)));
}

}  // namespace

int angleSliderPosition(double angle, double maxBendAng) {
  const double degrees = -angle * 180 / std::numbers::pi;
  return sliderPosition(180 - truncWhole(degrees * 180 / maxBendAng), 360);
}

int foldWidthPercent(double width, double maxBendWidth) {
  return sliderPosition(truncWhole(100 * width / maxBendWidth), 100);
}

int widthSliderPosition(double width, double maxBendWidth) { return foldWidthPercent(width, maxBendWidth); }

}  // namespace corvane
