/*
 * Keeps one normal per stroke point. Resampling changes the number of points, so the normals are
 * rebuilt right after it.
 */
#include "scene/fold_stroke.h"

#include "numerics/vector_ops.h"
#include "scene/polyline_ops.h"

namespace corvane {

void updateFoldNormals(FoldStroke& stroke) {
  const auto& p = stroke.points;
  const size_t n = p.size();
  stroke.normals.assign(n, Vec2::Zero());
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    // The ends use their single segment, inner points the chord between both neighbours.
    const Vec2 d = i == 0 ? Vec2(p[1] - p[0]) : i + 1 == n ? Vec2(p[n - 1] - p[n - 2]) : Vec2(p[i + 1] - p[i - 1]);
    stroke.normals[i] = normalizedOrZero(Vec2(-d.y(), d.x()));
  }
}

void resampleStrokePoints(double reso, FoldStroke& stroke) {
  resamplePolyline(reso, stroke.points);
  updateFoldNormals(stroke);
}

}  // namespace corvane
