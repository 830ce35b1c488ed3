/*
 * Maps unit quaternions to their logarithm and back, and to an axis and angle. The vector part of
 * the logarithm has half the rotation angle as its length, which is why toAxisAngle doubles the
 * arc cosine.
 */
#include "numerics/quaternion_ops.h"

#include <algorithm>
#include <cmath>

#include "numerics/vector_ops.h"

namespace corvane {

namespace {

// acos of a w that rounding may have pushed just outside [-1, 1].
double safeAcos(double w) { return std::acos(std::clamp(w, -1.0, 1.0)); }

}  // namespace

Eigen::Quaterniond quaternionLog(const Eigen::Quaterniond& q) {
  const double angle = safeAcos(q.w());
  const double s = std::sin(angle);
  Vec3 v = q.vec();
  // Near angle 0 the ratio angle / s tends to 1, so leaving v unscaled avoids 0/0 at almost no
  // error.
  if (std::abs(s) >= kZeroTolerance) v *= angle / s;
  return Eigen::Quaterniond(0.0, v.x(), v.y(), v.z());
}

Eigen::Quaterniond quaternionExp(const Eigen::Quaterniond& q) {
  const double angle = q.vec().norm();
  const double s = std::sin(angle);
  Vec3 v = q.vec();
  if (std::abs(s) >= kZeroTolerance) v *= s / angle;
  return Eigen::Quaterniond(std::cos(angle), v.x(), v.y(), v.z());
}

AxisAngle toAxisAngle(const Eigen::Quaterniond& q) {
  AxisAngle result;
  const double squaredLength = q.vec().squaredNorm();
  // Close to the identity the axis has no direction, so the default result is kept. For w = z =
  // 0.7071 the angle is 2 x 45 = 90 degrees about z, held in radians.
  if (squaredLength > kZeroTolerance) {
    result.angle = 2.0 * safeAcos(q.w());
    result.axis = q.vec() / std::sqrt(squaredLength);
  }
  return result;
}

}  // namespace corvane
