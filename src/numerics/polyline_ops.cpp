/*
 * Resamples polylines and answers geometric questions about strokes, loops and regions with holes.
 * Loops are closed implicitly: index arithmetic modulo the size supplies the segment from the last
 * point to the first. The region tests build on insideLoop, segmentsMeet and nearestSegment, and
 * the resampling functions count their points before they change anything.
 */
#include "numerics/polyline_ops.h"

#include <algorithm>
#include <cmath>

#include "numerics/console.h"
#include "numerics/hole_loops.h"
#include "numerics/segment_geometry.h"
#include "numerics/vector_ops.h"

namespace corvane {

double resamplePieces(double length, double reso) {
  // A segment as long as the resolution, up to the six digits files keep, is not split again: a
  // design read back must mesh as it was saved.
  constexpr double kRoundingAllowance = 1e-4;
  // At resolution 1 a length of 1.00005 stays one piece and 2.5 becomes three. The lower bound of
  // 1 covers a zero-length segment, which would otherwise give no pieces and a division by zero in
  // appendCutPoints.
  return std::max(1.0, std::ceil(length / reso - kRoundingAllowance));
}

namespace {

// Appends the points that cut segment from-to into resamplePieces equal pieces, ends excluded.
void appendCutPoints(const Vec2& from, const Vec2& to, double reso, Polyline& out) {
  const double pieces = resamplePieces((to - from).norm(), reso);
  const Vec2 step = (to - from) / pieces;
  // From (0,0) to (3,0) at resolution 1 there are three pieces, so (1,0) and (2,0) are added. The
  // callers add the ends themselves.
  for (double g = 1; g < pieces; ++g) out.push_back(from + g * step);
}

// Refuses, with the message, a resampling of `length` into more than kMostResampledPoints points.
bool withinPointBudget(double pieces, double length, double reso) {
  // Written as <= so that a NaN count, from coordinates that are not finite, is refused too.
  if (pieces <= kMostResampledPoints) return true;
  console().errf("a stroke of length %g at resolution %g would need %.3g points (at most %.3g)\n", length, reso, pieces,
                 kMostResampledPoints);
  return false;
}

}  // namespace

bool resamplePolyline(double reso, Polyline& polyline) {
  // The negated comparison also catches a NaN resolution.
  if (!(reso > 0) || polyline.size() < 2) return true;
  double pieces = 0, length = 0;
  for (size_t i = 1; i < polyline.size(); ++i) {
    const double segment = (polyline[i] - polyline[i - 1]).norm();
    length += segment;
    pieces += resamplePieces(segment, reso);
  }
  if (!withinPointBudget(pieces, length, reso)) return false;
  Polyline resampled{polyline.front()};
  for (size_t i = 1; i < polyline.size(); ++i) {
    appendCutPoints(polyline[i - 1], polyline[i], reso, resampled);
    // The original points are copied, not computed from the steps, so they stay exact.
    resampled.push_back(polyline[i]);
  }
  polyline = std::move(resampled);
  return true;
}

bool resampleClosingSegment(double reso, Polyline& polyline) {
  if (!(reso > 0) || polyline.size() < 2) return true;
  // The ends are copied because appendCutPoints grows this same polyline, and references into it
  // would dangle once it reallocates.
  const Vec2 from = polyline.back(), to = polyline.front();
  const double length = (to - from).norm();
  if (!withinPointBudget(resamplePieces(length, reso), length, reso)) return false;
  appendCutPoints(from, to, reso, polyline);
  return true;
}

bool isCorner(const Polyline& loop, int j) {
  const int n = static_cast<int>(loop.size());
  if (n < 3) return false;
  const Vec2 a = loop[(j + 1) % n] - loop[j];
  const Vec2 b = loop[(j - 1 + n) % n] - loop[j];
  const double lengths = a.norm() * b.norm();
  // Both vectors point away from vertex j, so the quotient is the cosine of the inner angle: -1 on
  // a straight line, 0 at a right angle and -0.5 at 120 degrees.
  return lengths > 0 && a.dot(b) / lengths > -0.5;
}

NearestSegment nearestSegment(const Polyline& polyline, const Vec2& q, bool closed, double squaredLimit) {
  NearestSegment nearest;
  const int n = static_cast<int>(polyline.size());
  const int segments = closed ? n : n - 1;
  // Starting at the limit makes one strict comparison serve as both range test and search; of
  // equally near segments the first wins.
  double best = squaredLimit;
  for (int i = 0; i < segments; ++i) {
    const SegmentClosestPoint c = closestPointOnSegment(q, polyline[i], polyline[(i + 1) % n]);
    if (c.squaredDistance < best) {
      best = c.squaredDistance;
      nearest.index = i;
      nearest.closest = c.point;
    }
  }
  return nearest;
}

bool findHoleSeed(const Polyline& loop, Vec2& seed) {
  if (holeIsACut(loop)) {
    console().errf("%s\n", cutHoleWords());
    return false;
  }
  const Vec2& first = loop.front();
  const Vec2& last = loop.back();
  const Vec2 mid = (first + last) / 2;
  const Vec2 d = normalizedOrZero(first - last);
  // This normal points to the right of the way from the last point to the first, which is inward
  // for a clockwise loop. For (0,0), (0,1), (1,1), (1,0) it is (0,1); the ray from (0.5,0) hits
  // the top at distance 1, and the seed is (0.5,0.5).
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
  seed = mid + normal * (t / 2);
  return true;
}

}  // namespace corvane

namespace corvane {

bool findHoleSeedEitherWay(Polyline& loop, int hole, Vec2& seed) {
  if (findHoleSeed(loop, seed)) return true;
  // findHoleSeed has already printed the message for a cut, and reversing the points would not
  // give it an area.
  if (holeIsACut(loop)) return false;
  // Reversal turns A B C D into A D C B: the normal changes sides and the ray now starts from the
  // segment between B and A, so the second try differs in both.
  std::reverse(loop.begin() + 1, loop.end());
  if (findHoleSeed(loop, seed)) return true;
  console().errf("Error! no point found inside hole %d\n", hole);
  return false;
}

bool polylineCrossesItself(const Polyline& polyline, bool closed) {
  Polyline p = polyline;
  // A kept duplicate would form a zero-length closing segment, and the segments on either side of
  // it would then count as non-neighbours that meet.
  if (closed && p.size() > 1 && p.front() == p.back()) p.pop_back();
  const size_t n = p.size();
  const size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
  if (segments < 3) return false;
  for (size_t i = 0; i < segments; ++i) {
    // Starting at i + 2 skips the next segment, which shares an end point with this one.
    for (size_t j = i + 2; j < segments; ++j) {
      if (closed && i == 0 && j == segments - 1) continue;  // neighbours across the closing point
      if (segmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  }
  return false;
}

double polylineExtent(const Polyline& polyline) {
  if (polyline.empty()) return 0;
  Vec2 low = polyline.front(), high = polyline.front();
  for (const Vec2& p : polyline) {
    low = low.cwiseMin(p);
    high = high.cwiseMax(p);
  }
  return (high - low).norm();
}

double loopSignedArea(const Polyline& loop) {
  if (loop.size() < 3) return 0;
  double twice = 0;
  const Vec2& origin = loop.front();
  for (size_t i = 1; i + 1 < loop.size(); ++i) {
    // Sums the cross products of a fan of triangles from the first point: the counter-clockwise
    // unit square gives 1 + 1, halved to 1.
    const Vec2 a = loop[i] - origin, b = loop[i + 1] - origin;
    twice += a.x() * b.y() - a.y() * b.x();
  }
  return twice / 2;
}

double polylineLength(const Polyline& polyline, bool closed) {
  double length = 0;
  for (size_t i = 0; i + 1 < polyline.size(); ++i) length += (polyline[i + 1] - polyline[i]).norm();
  // With two points the closing segment would count the same stretch twice.
  if (closed && polyline.size() > 2) length += (polyline.front() - polyline.back()).norm();
  return length;
}

bool insideLoop(const Polyline& loop, const Vec2& q) {
  bool inside = false;
  const size_t n = loop.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2& a = loop[i];
    const Vec2& b = loop[j];
    // The one-sided height test counts a vertex level with q once where the loop passes through
    // that height, and it skips horizontal edges, so the division is never by zero.
    if ((a.y() > q.y()) != (b.y() > q.y()) && q.x() < (b.x() - a.x()) * (q.y() - a.y()) / (b.y() - a.y()) + a.x())
      inside = !inside;
  }
  return inside;
}

bool insideRegion(const std::vector<Polyline>& loops, const Vec2& q) {
  if (loops.empty() || !insideLoop(loops[0], q)) return false;
  for (size_t l = 1; l < loops.size(); ++l)
    if (insideLoop(loops[l], q)) return false;
  return true;
}

bool polylinesMeet(const Polyline& a, bool aClosed, const Polyline& b, bool bClosed) {
  const size_t aSegments = a.size() < 2 ? 0 : aClosed ? a.size() : a.size() - 1;
  const size_t bSegments = b.size() < 2 ? 0 : bClosed ? b.size() : b.size() - 1;
  for (size_t i = 0; i < aSegments; ++i)
    for (size_t k = 0; k < bSegments; ++k)
      if (segmentsMeet(a[i], a[(i + 1) % a.size()], b[k], b[(k + 1) % b.size()])) return true;
  return false;
}

bool strokeReachesRegion(const Polyline& stroke, const std::vector<Polyline>& loops) {
  if (loops.empty() || loops[0].empty()) return false;
  // The point test finds a stroke lying wholly inside, which meets no loop; the segment test below
  // finds one that crosses the region with all its points outside.
  for (const Vec2& q : stroke)
    if (insideRegion(loops, q)) return true;
  for (const Polyline& loop : loops)
    if (polylinesMeet(stroke, false, loop, true)) return true;
  return false;
}

bool strokeStaysInRegion(const Polyline& stroke, bool closed, const std::vector<Polyline>& loops, double tolerance) {
  if (loops.empty() || loops[0].empty()) return false;
  const double squaredTolerance = tolerance * tolerance;
  auto staysIn = [&](const Vec2& q) {
    // The border test comes first so that a point just outside the outline, or just inside a hole,
    // still passes. The limit is strict, so a tolerance of 0 gives no allowance.
    for (const Polyline& loop : loops)
      if (nearestSegment(loop, q, true, squaredTolerance).index >= 0) return true;  // on the border
    return insideRegion(loops, q);
  };
  const size_t n = stroke.size();
  for (size_t i = 0; i < n; ++i) {
    if (!staysIn(stroke[i])) return false;
    // The middle catches a segment whose ends are both in the region while it spans a hole or a
    // notch.
    if ((closed || i + 1 < n) && !staysIn((stroke[i] + stroke[(i + 1) % n]) / 2)) return false;
  }
  return true;
}

}  // namespace corvane
