/*
 * Computes stroke normals and adds points to strokes in two ways. resampleStrokePoints leaves the
 * splitting to resamplePolyline and renews the normals; resampleFoldStroke splits here, closing
 * side included, and does not touch the normals, so updateFoldNormals has to run before they are
 * used.
 */
#include "model/fold_stroke.h"

#include <cmath>

#include "numerics/polyline_ops.h"
#include "numerics/vector_ops.h"

namespace corvane {

namespace {

void appendSegment(Polyline& out, const Vec2& from, const Vec2& to, double reso) {
  // Length 3.5 at reso 1 gives 3 pieces, so points go in at 1/3 and 2/3; the caller adds the ends.
  const double pieces = std::floor((to - from).norm() / reso);
  if (!(pieces > 1)) return;
  const long long m = static_cast<long long>(pieces);
  for (long long k = 1; k < m; ++k) {
    const double t = static_cast<double>(k) / static_cast<double>(m);
    out.push_back((1 - t) * from + t * to);
  }
}

}  // namespace

void updateFoldNormals(FoldStroke& stroke) {
  const auto& p = stroke.points;
  const size_t n = p.size();
  stroke.normals.assign(n, Vec2::Zero());
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 d = i == 0 ? Vec2(p[1] - p[0]) : i + 1 == n ? Vec2(p[n - 1] - p[n - 2]) : Vec2(p[i + 1] - p[i - 1]);
    // A quarter turn to the left: direction (1, 0) gives normal (0, 1).
    stroke.normals[i] = normalizedOrZero(Vec2(-d.y(), d.x()));
  }
}

void resampleStrokePoints(double reso, FoldStroke& stroke) {
  resamplePolyline(reso, stroke.points);
  updateFoldNormals(stroke);
}

bool resampleFoldStroke(FoldStroke& stroke, double reso) {
  if (!(reso > 0) || stroke.points.empty()) return true;
  const Polyline& p = stroke.points;
  double points = static_cast<double>(p.size());
  // Counts one more per split segment than is inserted, and in double, so a tiny reso cannot
  // overflow an integer.
  for (size_t j = 0; j < p.size(); ++j)
    if (j + 1 < p.size() || stroke.closed) points += std::floor((p[(j + 1) % p.size()] - p[j]).norm() / reso);
  if (!(points <= kMostResampledPoints)) return false;
  // A copy, because out is the same list and is cleared next.
  const Polyline source = stroke.points;
  Polyline& out = stroke.points;
  out.clear();
  for (size_t j = 1; j < source.size(); ++j) {
    out.push_back(source[j - 1]);
    appendSegment(out, source[j - 1], source[j], reso);
  }
  out.push_back(source.back());
  if (stroke.closed) appendSegment(out, source.back(), source.front(), reso);
  return true;
}

}  // namespace corvane
