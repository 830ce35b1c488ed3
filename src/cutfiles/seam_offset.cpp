// The only translation unit of this folder that includes CGAL.
#include "cutfiles/seam_offset.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_offset_polygons_2.h>

#include <algorithm>
#include <cmath>

#include "numerics/polyline_ops.h"

namespace corvane {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Polygon = CGAL::Polygon_2<Kernel>;

// The loop without repeated points and without vertices on a straight line through their
// neighbours, which the skeleton does not need and which only slow it down.
Polyline cleanedLoop(const Polyline& loop) {
  const double tolerance = 1e-12 * std::max(1.0, polylineExtent(loop));
  Polyline distinct;
  for (const Vec2& p : loop)
    if (distinct.empty() || (p - distinct.back()).norm() > tolerance) distinct.push_back(p);
  while (distinct.size() > 1 && (distinct.front() - distinct.back()).norm() <= tolerance) distinct.pop_back();
  bool removed = true;
  while (removed && distinct.size() > 3) {
    removed = false;
    for (size_t i = 0; i < distinct.size() && distinct.size() > 3; ++i) {
      const Vec2& a = distinct[(i + distinct.size() - 1) % distinct.size()];
      const Vec2& b = distinct[i];
      const Vec2& c = distinct[(i + 1) % distinct.size()];
      const Vec2 u = b - a, v = c - b;
      if (std::abs(u.x() * v.y() - u.y() * v.x()) <= tolerance * (u.norm() + v.norm()) && u.dot(v) > 0) {
        distinct.erase(distinct.begin() + static_cast<long>(i));
        removed = true;
      }
    }
  }
  return distinct;
}

Polyline toLoop(const Polygon& polygon) {
  Polyline loop;
  for (auto v = polygon.vertices_begin(); v != polygon.vertices_end(); ++v) loop.push_back(Vec2(v->x(), v->y()));
  if (loopSignedArea(loop) < 0) std::reverse(loop.begin(), loop.end());
  return loop;
}

}  // namespace

bool offsetLoop(const Polyline& loop, double distance, OffsetSide side, std::vector<Polyline>& result) {
  result.clear();
  const Polyline points = cleanedLoop(loop);
  if (points.size() < 3 || !(distance > 0) || !std::isfinite(distance)) return false;
  Polygon polygon;
  for (const Vec2& p : points) polygon.push_back(Kernel::Point_2(p.x(), p.y()));
  if (!polygon.is_simple()) return false;
  if (polygon.is_clockwise_oriented()) polygon.reverse_orientation();
  try {
    if (side == OffsetSide::Inside) {
      for (const auto& offset : CGAL::create_interior_skeleton_and_offset_polygons_2(distance, polygon))
        if (offset && offset->size() >= 3) result.push_back(toLoop(*offset));
      return true;
    }
    // The exterior skeleton lies inside a frame around the loop: the offset of the frame comes
    // back too, as the largest polygon, and is dropped.
    auto offsets = CGAL::create_exterior_skeleton_and_offset_polygons_2(distance, polygon);
    std::vector<Polyline> loops;
    for (const auto& offset : offsets)
      if (offset && offset->size() >= 3) loops.push_back(toLoop(*offset));
    if (loops.size() < 2) return false;
    const auto frame = std::max_element(loops.begin(), loops.end(), [](const Polyline& a, const Polyline& b) {
      return loopSignedArea(a) < loopSignedArea(b);
    });
    loops.erase(frame);
    result = std::move(loops);
    return !result.empty();
  } catch (const std::exception&) {
    result.clear();
    return false;
  }
}

}  // namespace corvane
