#pragma once
// Shape measures of triangulations, for the meshing tests and the meshes built from them.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "numerics/types.h"

namespace corvane::testing {

// The smallest inner angle, in degrees, of the triangles (corner indices into `points`).
inline double smallestAngleDegrees(const std::vector<Vec2>& points, const std::vector<std::array<int, 3>>& triangles) {
  double smallest = 180;
  for (const auto& t : triangles)
    for (int k = 0; k < 3; ++k) {
      const Vec2 u = points[t[(k + 1) % 3]] - points[t[k]], v = points[t[(k + 2) % 3]] - points[t[k]];
      smallest = std::min(smallest,
                          std::acos(std::clamp(u.dot(v) / (u.norm() * v.norm()), -1.0, 1.0)) * 180 / std::numbers::pi);
    }
  return smallest;
}

}  // namespace corvane::testing
