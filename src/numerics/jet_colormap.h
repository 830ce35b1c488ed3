#pragma once
// The jet colour map: 64 RGB entries from dark blue through cyan and yellow to dark red.

#include <Eigen/Core>
#include <array>
#include <numbers>

namespace corvane {

constexpr int kJetSize = 64;

// The 64 entries, red, green and blue in [0, 1].
const std::array<Eigen::Vector3f, kJetSize>& jetColorMap();

// Value rule: v in [0, m] maps to trunc(v / m * 63); below 0 (and NaN) gives 0, above m gives 63.
int jetIndexForValue(double v, double m);

// Angle rule: a in [-range, range] maps to trunc((a + range) / (2 range) * 63), clamped like the
// value rule; the usual range is pi.
int jetIndexForAngle(double a, double range = std::numbers::pi);

}  // namespace corvane
