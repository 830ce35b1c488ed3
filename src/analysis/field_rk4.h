#pragma once
// One classical Runge-Kutta step along a direction field, shared by the streamlines and the
// filter regions of the LIC image, which sample the field in their own ways.

#include "numerics/types.h"

namespace corvane {

// The step from a point along k1 = h x (the direction there): `directionAt(offset, d)` sets d to
// the field's direction at the point moved by `offset` and is false where the field has none.
// False when a sample is missing (`move` is then unchanged); otherwise `move` is the step's
// displacement.
template <class DirectionAt>
bool rungeKuttaStep(const Vec2& k1, double h, DirectionAt&& directionAt, Vec2& move) {
  Vec2 d;
  if (!directionAt(Vec2(k1 / 2), d)) return false;
  const Vec2 k2 = h * d;
  if (!directionAt(Vec2(k2 / 2), d)) return false;
  const Vec2 k3 = h * d;
  if (!directionAt(k3, d)) return false;
  const Vec2 k4 = h * d;
  move = (k1 + 2 * k2 + 2 * k3 + k4) / 6;
  return true;
}

}  // namespace corvane
