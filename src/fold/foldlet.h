#pragma once
// A foldlet: the contribution of one fold at one vertex, a direction and a share of the fold's
// angle.

#include <Eigen/Geometry>

#include "numerics/types.h"

namespace corvane {

struct Foldlet {
  double dirAngle = 0;   // radians from the u axis, in [0, pi]; a direction and its opposite agree
  double foldAngle = 0;  // signed fold angle, radians
};

// A combined fold at a vertex: a 2-D direction (unit length, or zero when there is none) and
// a fold angle in radians.
struct SummedFoldlet {
  Vec2 direction = Vec2::Zero();
  double angle = 0;
};

// The direction angle of a 2-D direction: atan2(y, x), plus pi when negative.
double foldletDirAngle(const Vec2& direction);

// The rotation of a foldlet: by its fold angle about its in-plane direction,
// (w, x, y, z) = (cos(phi/2), sin(phi/2) cos(theta), sin(phi/2) sin(theta), 0).
Eigen::Quaterniond foldletRotation(const Foldlet& foldlet);

}  // namespace corvane
