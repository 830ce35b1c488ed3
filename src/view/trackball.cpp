/*
 * Turns pointer drags into rotations through points on a unit sphere. resize sets the pixel
 * scales, begin records the first sphere point, and each drag multiplies one increment onto the
 * orientation and leaves its own point for the next.
 */
#include "view/trackball.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/vector_ops.h"

namespace corvane {

void Trackball::resize(int width, int height) {
  scaleX = 2.0f / static_cast<float>(std::max(width, 2) - 1);
  scaleY = 2.0f / static_cast<float>(std::max(height, 2) - 1);
}

Eigen::Vector3f Trackball::mapToSphere(int x, int y) const {
  const float a = scaleX * static_cast<float>(x) - 1;
  const float b = 1 - scaleY * static_cast<float>(y);
  const float r2 = a * a + b * b;
  if (r2 > 1) return Eigen::Vector3f(a, b, 0) / std::sqrt(r2);
  return Eigen::Vector3f(a, b, std::sqrt(1 - r2));
}

void Trackball::begin(int x, int y) { lastPoint = mapToSphere(x, y); }

void Trackball::drag(int x, int y) {
  const Eigen::Vector3f p = mapToSphere(x, y);
  const Eigen::Vector3f axis = lastPoint.cross(p);
  if (axis.squaredNorm() > std::numeric_limits<float>::min()) {
    // Rounding can put the dot product of two unit vectors just past 1, where acos has no value.
    const float angle = 2 * std::acos(std::clamp(lastPoint.dot(p), -1.0f, 1.0f));
    const Eigen::Vector3f unitAxis = normalizedOrZero(axis.cast<double>()).cast<float>();
    // A quaternion holds the half angle, which here is the arc itself. From the view centre (0, 0,
    // 1) to the right rim (1, 0, 0) the arc is 90 degrees and the turn 180.
    const Eigen::Vector3f vector = std::sin(angle / 2) * unitAxis;
    step = Eigen::Quaternionf(std::cos(angle / 2), vector.x(), vector.y(), vector.z());
    orientation = step * orientation;
  }
  lastPoint = p;
}

}  // namespace corvane
