/*
 * Splits polylines into pieces no longer than a resolution, within a small tolerance, and answers
 * geometric queries on them: corners, the nearest segment and a point inside a hole. The
 * resampling functions share one piece count, so open and closing segments are divided alike. The
 * hole search casts a ray from the middle of the closing segment and may reverse the loop to try
 * again.
 */
#include "scene/polyline_ops.h"

#include <algorithm>
#include <cmath>

#include "numerics/console.h"
#include "numerics/segment_geometry.h"
#include "numerics/vector_ops.h"

namespace corvane {

double resamplePieces(double length, double reso) {
  // A segment as long as the resolution, up to the six digits files keep, is not split again: a
  // design read back must mesh as it was saved.
  constexpr double kRoundingAllowance = 1e-4;
  // Length 0.5 at resolution 0.2 gives ceil(2.4999) = 3 pieces; a zero length still gives one, so
  // callers can divide by the result.
  return std::max(1.0, std::ceil(length / reso - kRoundingAllowance));
}

void resamplePolyline(double reso, Polyline& polyline) {
  if (!(reso > 0) || polyline.size() < 2) return;
  Polyline resampled{polyline.front()};
  for (size_t i = 1; i < polyline.size(); ++i) {
    const Vec2 from = polyline[i - 1];
    const double pieces = resamplePieces((polyline[i] - from).norm(), reso);
    const Vec2 step = (polyline[i] - from) / pieces;
    for (double g = 1; g < pieces; ++g) resampled.push_back(from + g * step);
    // The original point is stored itself, not from + pieces * step, so rounding never moves
    // existing vertices.
    resampled.push_back(polyline[i]);
  }
  polyline = std::move(resampled);
}

void resampleClosingSegment(double reso, Polyline& polyline) {
  if (!(reso > 0) || polyline.size() < 2) return;
  // These are copies because push_back may reallocate the polyline. Neither end is added again:
  // both are already in the loop.
  const Vec2 from = polyline.back(), to = polyline.front();
  const double pieces = resamplePieces((to - from).norm(), reso);
  const Vec2 step = (to - from) / pieces;
  for (double g = 1; g < pieces; ++g) polyline.push_back(from + g * step);
}

bool isCorner(const Polyline& loop, int j) {
  const int n = static_cast<int>(loop.size());
  if (n < 3) return false;
  const Vec2 a = loop[(j + 1) % n] - loop[j];
  const Vec2 b = loop[(j - 1 + n) % n] - loop[j];
  const double lengths = a.norm() * b.norm();
  // The cosine is -1 on a straight run, so a corner is an angle below 120 degrees between the two
  // edges. A repeated neighbouring point makes a length zero and counts as no corner.
  return lengths > 0 && a.dot(b) / lengths > -0.5;
}

NearestSegment nearestSegment(const Polyline& polyline, const Vec2& q, bool closed, double squaredLimit) {
  NearestSegment nearest;
  const int n = static_cast<int>(polyline.size());
  const int segments = closed ? n : n - 1;
  double best = squaredLimit;
  for (int i = 0; i < segments; ++i) {
    const SegmentClosestPoint c = closestPointOnSegment(q, polyline[i], polyline[(i + 1) % n]);
    // Strict comparison: the earliest of equally near segments wins, and one exactly at the limit
    // is not taken.
    if (c.squaredDistance < best) {
      best = c.squaredDistance;
      nearest.index = i;
      nearest.closest = c.point;
    }
  }
  return nearest;
}

bool findHoleSeed(const Polyline& loop, Vec2& seed) {
  if (loop.size() < 3) {
    console().err("Error! the hole is actually a cut\n");
    return false;
  }
  const Vec2& first = loop.front();
  const Vec2& last = loop.back();
  const Vec2 mid = (first + last) / 2;
  const Vec2 d = normalizedOrZero(first - last);
  // This points to the right of the direction from last to first, which is inward only for a
  // clockwise loop.
  const Vec2 normal(d.y(), -d.x());
  constexpr double kMiss = 1e20;
  auto hitDistance = [&](size_t i) -> double {
    const auto hit = intersectRaySegment(mid, normal, loop[i - 1], loop[i]);
    return hit ? (hit->point - mid).dot(normal) : kMiss;
  };
  double forward = kMiss, backward = kMiss;
  for (size_t i = 1; i < loop.size() && forward == kMiss; ++i) forward = hitDistance(i);
  for (size_t i = loop.size() - 1; i >= 1 && backward == kMiss; --i) backward = hitDistance(i);
  const double t = std::min(forward, backward);
  if (t == kMiss) return false;
  // Halfway to the hit keeps the seed off both the closing segment and the segment hit.
  seed = mid + normal * (t / 2);
  return true;
}

}  // namespace corvane

namespace corvane {

bool findHoleSeedEitherWay(Polyline& loop, int hole, Vec2& seed) {
  if (findHoleSeed(loop, seed)) return true;
  if (loop.size() < 3) return false;
  // Keeping point 0 makes the old first edge the closing one and flips the side searched. The
  // counterclockwise unit square from (0,0) misses at first, then finds (0.5,0.5). The caller's
  // loop stays reversed, even on failure.
  std::reverse(loop.begin() + 1, loop.end());
  if (findHoleSeed(loop, seed)) return true;
  console().errf("Error! no point found inside hole %d\n", hole);
  return false;
}

}  // namespace corvane
