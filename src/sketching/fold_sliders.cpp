#include "sketching/fold_sliders.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane {

double sliderAngleDegrees(int position, double maxBendAng) { return (position - 180) * maxBendAng / 180; }

double sliderWidth(int position, double maxBendWidth) { return (100 - position) / 100.0 * maxBendWidth; }

namespace {

// A slider position within [0, last]; the middle for a position that is no number (a zero range).
int sliderPosition(double position, int last) {
  if (std::isnan(position)) return last / 2;
  return static_cast<int>(std::clamp(position, 0.0, static_cast<double>(last)));
}

}  // namespace

int angleSliderPosition(double angle, double maxBendAng) {
  const double degrees = -angle * 180 / std::numbers::pi;
  return sliderPosition(180 - std::trunc(degrees * 180 / maxBendAng), 360);
}

int widthSliderPosition(double width, double maxBendWidth) {
  return sliderPosition(100 - std::trunc(100 * width / maxBendWidth), 100);
}

}  // namespace corvane
