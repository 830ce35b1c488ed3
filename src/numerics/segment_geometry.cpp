#include "numerics/segment_geometry.h"

#include <algorithm>
#include <cmath>

#include "numerics/vector_ops.h"

namespace corvane {

namespace {

// The side of line a-b that p lies on: 1 left, -1 right, 0 on it.
int side(const Vec2& a, const Vec2& b, const Vec2& p) {
  const double c = cross2d(b - a, p - a);
  return (c > 0) - (c < 0);
}

// With p on the line through a-b: whether it lies within the segment's box.
bool withinBox(const Vec2& a, const Vec2& b, const Vec2& p) {
  return std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x()) && std::min(a.y(), b.y()) <= p.y() &&
         p.y() <= std::max(a.y(), b.y());
}

}  // namespace

SegmentClosestPoint closestPointOnSegment(const Vec2& p, const Vec2& a, const Vec2& b) {
  const Vec2 d = b - a;
  const double squaredLength = d.squaredNorm();
  SegmentClosestPoint result;
  result.t = squaredLength > 0 ? std::clamp((p - a).dot(d) / squaredLength, 0.0, 1.0) : 0.0;
  result.point = a + result.t * d;
  result.squaredDistance = (p - result.point).squaredNorm();
  return result;
}

bool segmentsMeet(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
  const int d1 = side(c, d, a), d2 = side(c, d, b);
  const int d3 = side(a, b, c), d4 = side(a, b, d);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && withinBox(c, d, a)) || (d2 == 0 && withinBox(c, d, b)) || (d3 == 0 && withinBox(a, b, c)) ||
         (d4 == 0 && withinBox(a, b, d));
}

std::optional<RaySegmentHit> intersectRaySegment(const Vec2& origin, const Vec2& direction, const Vec2& a,
                                                 const Vec2& b) {
  const Vec2 rayDir = normalizedOrZero(direction);
  const Vec2 segDir = normalizedOrZero(b - a);
  const double denominator = cross2d(rayDir, segDir);
  if (std::abs(denominator) <= kZeroTolerance) return std::nullopt;

  // Solve origin + s * rayDir = centre + u * segDir for (s, u).
  const Vec2 centre = 0.5 * (a + b);
  const double extent = 0.5 * (b - a).norm();
  const Vec2 diff = centre - origin;
  const double s = cross2d(diff, segDir) / denominator;
  const double u = cross2d(diff, rayDir) / denominator;
  if (s < 0 || std::abs(u) > extent) return std::nullopt;
  return RaySegmentHit{s, origin + s * rayDir};
}

}  // namespace corvane
