#include "numerics/segment_geometry.h"

#include <algorithm>
#include <cmath>

#include "numerics/vector_ops.h"

namespace corvane {

namespace {

double cross(const Vec2& u, const Vec2& v) { return u.x() * v.y() - u.y() * v.x(); }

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

std::optional<RaySegmentHit> intersectRaySegment(const Vec2& origin, const Vec2& direction, const Vec2& a,
                                                 const Vec2& b) {
  const Vec2 rayDir = normalizedOrZero(direction);
  const Vec2 segDir = normalizedOrZero(b - a);
  const double denominator = cross(rayDir, segDir);
  if (std::abs(denominator) <= kZeroTolerance) return std::nullopt;

  // Solve origin + s * rayDir = centre + u * segDir for (s, u).
  const Vec2 centre = 0.5 * (a + b);
  const double extent = 0.5 * (b - a).norm();
  const Vec2 diff = centre - origin;
  const double s = cross(diff, segDir) / denominator;
  const double u = cross(diff, rayDir) / denominator;
  if (s < 0 || std::abs(u) > extent) return std::nullopt;
  return RaySegmentHit{s, origin + s * rayDir};
}

}  // namespace corvane
