#pragma once
// Moving one point of a polyline and letting the rest follow while keeping its shape, described by
// the polyline's detail vectors (each point's offset from the midpoint of its two neighbours).

#include <vector>

#include "numerics/types.h"

namespace corvane {

// One detail vector per point: p(i) - (p(i-1) + p(i+1)) / 2, with wrap-around neighbours for the
// first and last point of a closed polyline; (0, 0) for the two ends of an open one.
std::vector<Vec2> detailVectors(const Polyline& polyline, bool closed);

// Point `moved` of `polyline` has just been put at its new position; ten Jacobi passes then place
// every other point at the midpoint of its neighbours plus its detail vector, holding the two ends
// of an open polyline and the point half-way round (moved + n/2 mod n) of a closed one, and putting
// the moved point back after each pass. `details` holds one vector per point.
void followMovedPoint(Polyline& polyline, const std::vector<Vec2>& details, int moved, bool closed);

}  // namespace corvane
