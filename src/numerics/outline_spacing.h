#pragma once
// The spacing of outline points. A drawn stroke keeps a pointer position only once the pointer has
// moved far enough from the last point kept; outline loops, however they were made (drawn, typed
// or read from a file), are thinned by the same rule in design units, so that an outline of a
// million points meshes like one of the points its mesh resolution can show.

#include <Eigen/Core>
#include <vector>

#include "numerics/types.h"

namespace corvane {

// The rule of the drawn stroke: whether `p` lies more than `minDist` from `last`.
template <typename Point, typename Scalar>
bool movedFarEnough(const Point& last, const Point& p, Scalar minDist) {
  return (p - last).squaredNorm() > minDist * minDist;
}

// Outline points closer than this fraction of the mesh resolution to the point before them are
// dropped: the graph builds already treat places that close as one (a fold end within reso/4 of a
// corner merges with it).
constexpr double kOutlineSpacingInReso = 0.25;

// Thins the closed loop `loop` (a repeated closing point may end it) at reso x
// kOutlineSpacingInReso: a point stays when it moved far enough from the last point kept, and so
// do the first point, a repeated closing point and every point a sewing arc of `arcs` passes
// through (within reso x 1e-4, as the markers are found). Nothing happens when `reso` is not
// positive or fewer than three points would be left. Linear in the points of the loop and the arcs.
void thinOutlineLoop(double reso, Polyline& loop, const std::vector<Polyline>& arcs = {});

}  // namespace corvane
