/*
 * Thins a closed outline in place, keeping its first point, points that movedFarEnough accepts
 * against the last kept one, and points that coincide with an arc point. Arc points are hashed
 * first, so that the last test looks at a few candidates instead of the whole list.
 */
#include "numerics/outline_spacing.h"

#include "numerics/point_hash.h"

namespace corvane {

void thinOutlineLoop(double reso, Polyline& loop, const std::vector<Polyline>& arcs) {
  if (!(reso > 0) || loop.size() < 3) return;
  const double spacing = reso * kOutlineSpacingInReso;
  const double arcTolerance = reso * 1e-4;
  PointHash arcPoints(arcTolerance);
  Polyline arcList;
  for (const Polyline& arc : arcs)
    for (const Vec2& q : arc) {
      arcPoints.insert(Vec3(q.x(), q.y(), 0), static_cast<int>(arcList.size()));
      arcList.push_back(q);
    }
  std::vector<int> candidates;
  auto onAnArc = [&](const Vec2& p) {
    if (arcList.empty()) return false;
    candidates.clear();
    arcPoints.candidates(Vec3(p.x(), p.y(), 0), candidates);
    // The hash only proposes points; the distance decides.
    for (int c : candidates)
      if ((arcList[c] - p).squaredNorm() < arcTolerance * arcTolerance) return true;
    return false;
  };

  const bool repeatsFirst = loop.back() == loop.front();
  // A repeated closing point is set aside here and added again at the end, so it is not tested as
  // a point of its own.
  const size_t last = repeatsFirst ? loop.size() - 1 : loop.size();
  Polyline kept{loop.front()};
  for (size_t i = 1; i < last; ++i)
    if (movedFarEnough(kept.back(), loop[i], spacing) || onAnArc(loop[i])) kept.push_back(loop[i]);
  if (kept.size() < 3) return;  // a loop smaller than the spacing keeps its shape
  if (repeatsFirst) kept.push_back(loop.front());
  loop = std::move(kept);
}

}  // namespace corvane
