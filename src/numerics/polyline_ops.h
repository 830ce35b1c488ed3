#pragma once
// Polyline helpers of the patch graph: resampling, corner test, nearest segment, hole seeds.

#include "numerics/types.h"

namespace corvane {

// The number of equal pieces a segment of `length` is cut into: the fewest no longer than `reso`,
// where a piece may exceed `reso` by the rounding of six-digit file numbers (1e-4 relative).
double resamplePieces(double length, double reso);

// The most points one resampling may make: a stroke that would need more is left as it is, with
// "a stroke of length L at resolution R would need N points (at most 1e+07)" on the error stream.
constexpr double kMostResampledPoints = 1e7;

// Splits every segment longer than `reso` into resamplePieces equal pieces; no point is removed.
// Nothing happens when `reso` is not positive. False, changing nothing, when the result would
// have more than kMostResampledPoints points (or the length is not finite).
bool resamplePolyline(double reso, Polyline& polyline);

// As resamplePolyline for the closing segment of a closed polyline (from its last point back to
// its first): the interior points are appended; the first point is not repeated.
bool resampleClosingSegment(double reso, Polyline& polyline);

// The diagonal of the bounding box of `polyline`: the size its tolerances are taken relative to;
// 0 for fewer than two points.
double polylineExtent(const Polyline& polyline);

// The signed area of the closed loop through the points (counter-clockwise positive), summed about
// its first point so that a loop far from the origin keeps its digits.
double loopSignedArea(const Polyline& loop);

// The length of `polyline`, with its closing segment when `closed`.
double polylineLength(const Polyline& polyline, bool closed);

// Vertex j of a closed loop is a corner when its inner angle is below 120 degrees. A vertex with
// a zero-length neighbour segment is no corner.
bool isCorner(const Polyline& loop, int j);

struct NearestSegment {
  int index = -1;  // start point of the segment; -1 when no segment is within the limit
  Vec2 closest = Vec2::Zero();
};

// The segment of `polyline` (and its closing segment when `closed`) nearest to `q`, counting only
// segments whose squared distance is below `squaredLimit`.
NearestSegment nearestSegment(const Polyline& polyline, const Vec2& q, bool closed, double squaredLimit);

// A point inside the hole loop `loop` (closing duplicate removed): half-way along the inward
// normal from the middle of the closing segment to the loop. Fails when no such point is found
// or, with "Error! the hole is actually a cut", when the loop encloses no area (holeIsACut).
bool findHoleSeed(const Polyline& loop, Vec2& seed);

// findHoleSeed on `loop` (closing duplicate removed); when that fails, reverses the points after
// the first (the change stays) and tries again. Prints "Error! no point found inside hole <hole>"
// when both fail.
bool findHoleSeedEitherWay(Polyline& loop, int hole, Vec2& seed);

// Whether two segments of `polyline` that are not neighbours meet; a closed polyline also has the
// segment from its last point back to its first. A repeated closing point is not a crossing.
bool polylineCrossesItself(const Polyline& polyline, bool closed);

// Whether q lies inside the closed loop (even-odd rule; a repeated closing point does no harm).
bool insideLoop(const Polyline& loop, const Vec2& q);

// Whether q lies in the region of `loops`: inside loop 0 (the outline) and outside every other
// loop (the holes).
bool insideRegion(const std::vector<Polyline>& loops, const Vec2& q);

// Whether a segment of `a` meets a segment of `b`; touching counts. A closed polyline also has the
// segment from its last point back to its first.
bool polylinesMeet(const Polyline& a, bool aClosed, const Polyline& b, bool bClosed);

// Whether `stroke` reaches the region of `loops` (the outer loop, minus the holes): a point of it
// lies inside, or a segment of it meets a loop.
bool strokeReachesRegion(const Polyline& stroke, const std::vector<Polyline>& loops);

// Whether `stroke` stays in the region of `loops`: each of its points and the middle of each of its
// segments (with the closing one when `closed`) lies inside or within `tolerance` of a loop.
bool strokeStaysInRegion(const Polyline& stroke, bool closed, const std::vector<Polyline>& loops, double tolerance);

}  // namespace corvane
