/*
 * Converts planar directions to line angles and foldlets to quaternions about an in-plane axis.
 */
#include "fold/foldlet.h"

#include <cmath>
#include <numbers>

namespace corvane {

double foldletDirAngle(const Vec2& direction) {
  const double angle = std::atan2(direction.y(), direction.x());
  // Directions below the x axis are reversed: (0, -1) gives -π/2, returned as π/2.
  return angle < 0 ? angle + std::numbers::pi : angle;
}

Eigen::Quaterniond foldletRotation(const Foldlet& foldlet) {
  const double half = 0.5 * foldlet.foldAngle;
  const double s = std::sin(half);
  return Eigen::Quaterniond(std::cos(half), s * std::cos(foldlet.dirAngle), s * std::sin(foldlet.dirAngle), 0.0);
}

}  // namespace corvane
