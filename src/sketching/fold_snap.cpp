#include "sketching/fold_snap.h"

#include <limits>

#include "meshing/working_graph.h"
#include "model/scene.h"
#include "model/sketch_selection.h"
#include "numerics/polyline_ops.h"
#include "numerics/segment_geometry.h"

namespace corvane {

namespace {

// Where one end of a stroke goes: nowhere (a free node), onto a node, or onto a border segment.
struct EndSnap {
  int node = -1;     // graph node, or border curve when segment >= 0
  int segment = -1;  // segment of that border curve
  bool free() const { return node < 0; }
  bool onBorder() const { return node >= 0 && segment >= 0; }
};

// The pair as an end snap; a pair that names no node or no border segment of the graph is free.
EndSnap checkedSnap(const Scene& scene, int node, int segment) {
  if (node < 0) return {};
  if (segment < 0) return node < static_cast<int>(scene.graphNodes.size()) ? EndSnap{node, -1} : EndSnap{};
  const bool fits = node < static_cast<int>(scene.borderCurves.size()) &&
                    node < static_cast<int>(scene.borderEdges.size()) &&
                    segment + 1 < static_cast<int>(scene.borderCurves[node].size());
  return fits ? EndSnap{node, segment} : EndSnap{};
}

Vec2 closestOnBorderSegment(const Scene& scene, const EndSnap& snap, const Vec2& point) {
  const Polyline& curve = scene.borderCurves[snap.node];
  return closestPointOnSegment(point, curve[snap.segment], curve[snap.segment + 1]).point;
}

// Splits border edge `curve` (nodes a, b) at `point` on its segment `segment`: the edge becomes
// (a, node) and ends at `point` (resampled), a new edge (node, b) with the rest of the curve is
// appended.
void splitBorderCurve(Scene& scene, int curve, int segment, const Vec2& point, int node) {
  const int b = scene.borderEdges[curve].second;
  scene.borderEdges[curve].second = node;
  scene.borderEdges.push_back({node, b});
  Polyline& head = scene.borderCurves[curve];
  // A split exactly at a curve point takes that point's place instead of doubling it.
  auto at = [&point](const Vec2& q) { return (q - point).squaredNorm() <= 1e-24; };
  Polyline tail{point};
  tail.insert(tail.end(), head.begin() + segment + 1 + (at(head[segment + 1]) ? 1 : 0), head.end());
  head.resize(segment + 1);
  if (at(head.back()) && head.size() > 1) head.pop_back();
  head.push_back(point);
  resamplePolyline(scene.reso, head);
  scene.borderCurves.push_back(std::move(tail));
}

// The node a stroke end attaches to; the end point moves onto it.
int attachEnd(Scene& scene, const EndSnap& snap, Vec2& end) {
  if (!snap.free() && !snap.onBorder()) {
    end = scene.graphNodes[snap.node];
    return snap.node;
  }
  if (snap.onBorder()) end = closestOnBorderSegment(scene, snap, end);
  const int node = static_cast<int>(scene.graphNodes.size());
  scene.graphNodes.push_back(end);
  if (snap.onBorder()) splitBorderCurve(scene, snap.node, snap.segment, end, node);
  return node;
}

// After a split of curve `split` (its second half appended as the last curve), the segment of the
// two halves that holds `point`, a point of the curve before the split.
EndSnap relocateOnSplitCurve(const Scene& scene, int split, const Vec2& point) {
  EndSnap best;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int curve : {split, static_cast<int>(scene.borderCurves.size()) - 1}) {
    const NearestSegment nearest =
        nearestSegment(scene.borderCurves[curve], point, false, std::numeric_limits<double>::infinity());
    if (nearest.index < 0) continue;
    const double distance = (nearest.closest - point).squaredNorm();
    if (distance < bestDistance) {
      bestDistance = distance;
      best = {curve, nearest.index};
    }
  }
  return best;
}

}  // namespace

SketchHit snapQuery(Scene& scene, const Vec2& window, bool isStart, const SketchView& view) {
  int& node = isStart ? scene.snapStart : scene.snapEnd;
  int& segment = isStart ? scene.snapStartSeg : scene.snapEndSeg;
  node = segment = -1;
  if (!hasSelectedPatch(scene)) return {false, window};
  ensureWorkingGraph(scene.selectedPatch, scene);
  const double limit = (scene.reso / 2) * (scene.reso / 2);
  const Vec2 q = view.design(window);
  for (size_t k = 0; k < scene.graphNodes.size(); ++k) {
    if ((scene.graphNodes[k] - q).squaredNorm() >= limit) continue;
    node = static_cast<int>(k);
    return {true, view.window(scene.graphNodes[k])};
  }
  for (size_t c = 0; c < scene.borderCurves.size(); ++c) {
    const NearestSegment nearest = nearestSegment(scene.borderCurves[c], q, false, limit);
    if (nearest.index < 0) continue;
    node = static_cast<int>(c);
    segment = nearest.index;
    return {true, view.window(nearest.closest)};
  }
  return {false, window};
}

bool snapFoldIntoGraph(int patch, Scene& scene) {
  if (patch < 0 || patch >= static_cast<int>(scene.folds.size()) || scene.folds[patch].empty() ||
      scene.folds[patch].back().points.size() < 2)
    return false;
  // Snap pairs taken against another patch's graph are dropped with it.
  ensureWorkingGraph(patch, scene, 1);
  const EndSnap start = checkedSnap(scene, scene.snapStart, scene.snapStartSeg);
  EndSnap end = checkedSnap(scene, scene.snapEnd, scene.snapEndSeg);
  resetSnapPairs(scene);

  FoldStroke& stroke = scene.folds[patch].back();
  Polyline& points = stroke.points;
  // A closed stroke's closing side is cut like its other sides, before its ends become nodes.
  if (stroke.closed) resampleClosingSegment(scene.reso, points);
  // Both ends on one border curve: the start's split renumbers the curve's segments, so the end
  // is found again on the two halves by its place on the curve.
  const bool endOnSplitCurve = start.onBorder() && end.onBorder() && end.node == start.node;
  const Vec2 endTarget = end.onBorder() ? closestOnBorderSegment(scene, end, points.back()) : points.back();
  const int first = attachEnd(scene, start, points.front());
  if (endOnSplitCurve) {
    end = relocateOnSplitCurve(scene, start.node, endTarget);
    points.back() = endTarget;
  }
  const int second = attachEnd(scene, end, points.back());
  scene.foldEdges.push_back({first, second});
  resampleStrokePoints(scene.reso, stroke);
  return true;
}

}  // namespace corvane
