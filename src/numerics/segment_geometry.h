#pragma once
// Point-to-segment distance and ray-segment intersection in the plane.

#include <optional>

#include "numerics/types.h"

namespace corvane {

struct SegmentClosestPoint {
  double squaredDistance = 0;
  double t = 0;  // position of the closest point along the segment, 0 at a, 1 at b
  Vec2 point = Vec2::Zero();
};

// The point of segment a-b nearest to p. A degenerate segment (a == b) gives a with t = 0.
SegmentClosestPoint closestPointOnSegment(const Vec2& p, const Vec2& a, const Vec2& b);

// Whether the segments a-b and c-d share a point; touching counts.
bool segmentsMeet(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d);

struct RaySegmentHit {
  double t = 0;  // distance from the origin along the normalised direction
  Vec2 point = Vec2::Zero();
};

// Where the ray from origin along direction (any length, normalised here) meets segment a-b in
// exactly one point. Nothing when they miss, when ray and segment are parallel or collinear, or
// when the direction or the segment has length at most 1e-8.
std::optional<RaySegmentHit> intersectRaySegment(const Vec2& origin, const Vec2& direction, const Vec2& a,
                                                 const Vec2& b);

}  // namespace corvane
