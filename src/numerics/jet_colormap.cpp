/*
 * Builds a table of colours on first use and turns values or angles into indices of it. The angle
 * rule shifts the angle and doubles the range, then goes through the value rule, so both clamp
 * alike.
 */
#include "numerics/jet_colormap.h"

#include <cmath>

namespace corvane {

namespace {

std::array<Eigen::Vector3f, kJetSize> buildJet() {
  std::array<Eigen::Vector3f, kJetSize> jet;
  for (int k = 0; k < kJetSize; ++k) {
    const float f = static_cast<float>(k);
    float red = 0, green = 0, blue = 0;
    if (k >= 56)
      red = 1 - (f - 55) / 16;
    else if (k >= 40)
      red = 1;
    else if (k >= 24)
      red = (f - 23) / 16;

    if (k >= 56)
      green = 0;
    else if (k >= 40)
      green = (55 - f) / 16;
    else if (k >= 24)
      green = 1;
    else if (k >= 8)
      green = (f - 7) / 16;

    if (k >= 40)
      blue = 0;
    else if (k >= 24)
      blue = 1 - (f - 23) / 16;
    else if (k >= 8)
      blue = 1;
    else
      blue = 0.5f + (f + 1) / 16;
    jet[k] = Eigen::Vector3f(red, green, blue);
  }
  return jet;
}

}  // namespace

const std::array<Eigen::Vector3f, kJetSize>& jetColorMap() {
  static const std::array<Eigen::Vector3f, kJetSize> jet = buildJet();
  return jet;
}

int jetIndexForValue(double v, double m) {
  if (!(v > 0)) return 0;
  // Tested before the division, so m = 0 is not divided by: a positive v then gives 63. Below m, v
  // = 0.5 with m = 1 gives 31.5, cut to 31.
  if (v >= m) return kJetSize - 1;
  return static_cast<int>(std::trunc(v / m * (kJetSize - 1)));
}

int jetIndexForAngle(double a, double range) { return jetIndexForValue(a + range, 2 * range); }

}  // namespace corvane
