#pragma once
// Angle constants and wrapping.

#include <cmath>
#include <numbers>

namespace corvane {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2 * std::numbers::pi;
inline constexpr double kDegree = std::numbers::pi / 180;            // one degree in radians
inline constexpr double kDegreesPerRadian = 180 / std::numbers::pi;  // radians to degrees

// x wrapped into (-pi, pi].
inline double wrapAngle(double x) {
  double wrapped = x - kTwoPi * std::floor(x / kTwoPi);
  if (wrapped > kPi) wrapped -= kTwoPi;
  return wrapped;
}

}  // namespace corvane
