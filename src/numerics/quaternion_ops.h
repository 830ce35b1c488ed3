#pragma once
// Quaternion logarithm, exponential and axis-angle conversion with the system's tolerances.

#include <Eigen/Geometry>

#include "numerics/types.h"

namespace corvane {

// Logarithm of a unit quaternion: w = 0, vector part scaled by acos(w) / sin(acos(w)); the vector
// part is left unscaled when |sin(acos(w))| < 1e-8. w is clamped to [-1, 1] first.
Eigen::Quaterniond quaternionLog(const Eigen::Quaterniond& q);

// Exponential of a quaternion whose w is taken as 0: with a = |vector part|, w = cos a and the
// vector part scaled by sin(a) / a; left unscaled when |sin a| < 1e-8.
Eigen::Quaterniond quaternionExp(const Eigen::Quaterniond& q);

struct AxisAngle {
  Vec3 axis = Vec3::UnitX();
  double angle = 0;  // radians, 2 acos(w)
};

// Rotation axis (normalised vector part) and angle of a unit quaternion; axis (1, 0, 0) and
// angle 0 when the squared length of the vector part is at most 1e-8.
AxisAngle toAxisAngle(const Eigen::Quaterniond& q);

}  // namespace corvane
