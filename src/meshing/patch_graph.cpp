#include "meshing/patch_graph.h"

#include <algorithm>
#include <numeric>

#include "mesh/triangulation_result.h"
#include "model/scene.h"
#include "numerics/console.h"
#include "numerics/polyline_ops.h"

namespace corvane {

namespace {

// Where a border curve starts or ends on a loop: a corner (key = vertex index) or a fold node
// (key = index of the segment it lies on).
struct Split {
  int key;
  int node;
  bool corner;
};

// Removes each hole loop's closing duplicate, finds its seed (reversing the loop when the first
// try fails) and puts the duplicate back. A hole without a seed is left out of the triangulation.
void prepareHoleLoops(int patch, Scene& scene) {
  scene.holeSeeds.clear();
  auto& loops = scene.outlines[patch];
  for (size_t i = 1; i < loops.size(); ++i) {
    Polyline& loop = loops[i];
    if (loop.empty()) continue;
    loop.pop_back();
    Vec2 seed;
    if (findHoleSeedEitherWay(loop, static_cast<int>(i), seed)) scene.holeSeeds.push_back(seed);
    if (!loop.empty()) loop.push_back(loop.front());
  }
}

// Adds the splits a loop needs to have at least two: a node half-way round from a single split,
// or nodes at vertex 0 and n/2 when there is none.
void completeSplits(const Polyline& loop, std::vector<Split>& splits, Polyline& cornerNodes, int nodeOffset) {
  const int n = static_cast<int>(loop.size());
  auto addCorner = [&](int vertex) {
    splits.push_back({vertex, nodeOffset + static_cast<int>(cornerNodes.size()), true});
    cornerNodes.push_back(loop[vertex]);
  };
  if (splits.size() == 1) {
    addCorner((splits.front().key + n / 2) % n);
  } else if (splits.empty()) {
    addCorner(0);
    addCorner(n / 2);
  }
}

// The border curve from split s to split t: s's node, the loop points between them, t's node.
// A fold node lies on the segment after its key vertex, so that vertex belongs to the curve; the
// pair that closes the loop (`wraps`) runs all the way round even when both splits share a key.
Polyline borderCurve(const Polyline& loop, const Split& s, const Split& t, const Vec2& from, const Vec2& to,
                     bool wraps) {
  const int n = static_cast<int>(loop.size());
  Polyline curve{from};
  const int last = (t.key < s.key || wraps ? t.key + n : t.key) - (t.corner ? 1 : 0);
  // A node at a loop vertex is that vertex: it is not taken twice.
  auto distinct = [](const Vec2& a, const Vec2& b) { return (a - b).squaredNorm() > 1e-24; };
  for (int k = s.key + 1; k <= last; ++k)
    if (distinct(loop[k % n], curve.back()) && (k < last || distinct(loop[k % n], to))) curve.push_back(loop[k % n]);
  curve.push_back(to);
  return curve;
}

void sortSplits(const Polyline& loop, const Polyline& nodes, std::vector<Split>& splits) {
  const int n = static_cast<int>(loop.size());
  auto position = [&](const Split& split) {
    if (split.corner) return 0.0;
    const Vec2 start = loop[split.key];
    const Vec2 segment = loop[(split.key + 1) % n] - start;
    const double along = (nodes[split.node] - start).dot(segment);
    const double squaredLength = segment.squaredNorm();
    if (along < 0.0001) return 0.0;
    if (along > squaredLength - 0.0001) return squaredLength;
    return along;
  };
  std::stable_sort(splits.begin(), splits.end(), [&](const Split& a, const Split& b) {
    if (a.key != b.key) return a.key < b.key;
    const double pa = position(a), pb = position(b);
    if (pa != pb) return pa < pb;
    return a.corner && !b.corner;
  });
}

}  // namespace

void buildOutlineGraph(int patch, Scene& scene) {
  scene.graphPatch = patch;
  scene.graphNodes.clear();
  scene.borderEdges.clear();
  scene.foldEdges.clear();
  scene.borderCurves.clear();
  for (const Polyline& loop : scene.outlines[patch]) {
    std::vector<Split> splits;
    for (int j = 0; j < static_cast<int>(loop.size()); ++j) {
      if (!isCorner(loop, j)) continue;
      splits.push_back({j, static_cast<int>(scene.graphNodes.size()), true});
      scene.graphNodes.push_back(loop[j]);
    }
    if (loop.empty()) continue;
    Polyline added;
    completeSplits(loop, splits, added, static_cast<int>(scene.graphNodes.size()));
    scene.graphNodes.insert(scene.graphNodes.end(), added.begin(), added.end());
    std::sort(splits.begin(), splits.end(), [](const Split& a, const Split& b) { return a.key < b.key; });
    for (size_t k = 0; k < splits.size(); ++k) {
      const Split& s = splits[k];
      const Split& t = splits[(k + 1) % splits.size()];
      scene.borderEdges.push_back({s.node, t.node});
      Polyline curve =
          borderCurve(loop, s, t, scene.graphNodes[s.node], scene.graphNodes[t.node], k + 1 == splits.size());
      resamplePolyline(scene.reso, curve);
      scene.borderCurves.push_back(std::move(curve));
    }
  }
  prepareHoleLoops(patch, scene);
  scene.snapStart = scene.snapStartSeg = scene.snapEnd = scene.snapEndSeg = -1;
}

void buildPatchGraph(int patch, Scene& scene) {
  scene.graphPatch = patch;
  const double r = scene.reso;
  const double linkLimit = (r / 2) * (r / 2);
  auto& strokes = scene.folds[patch];
  auto& loops = scene.outlines[patch];
  // A closed stroke's closing side is cut like its other sides, before its ends become nodes.
  for (FoldStroke& stroke : strokes)
    if (stroke.closed) resampleClosingSegment(r, stroke.points);
  const int endCount = 2 * static_cast<int>(strokes.size());
  auto endPoint = [&](int e) -> Vec2& {
    auto& points = strokes[e / 2].points;
    return e % 2 == 0 ? points.front() : points.back();
  };

  // 1. Links between the ends of different open strokes.
  std::vector<std::vector<int>> links(endCount);
  for (int a = 0; a < endCount; ++a) {
    for (int b = a + 1; b < endCount; ++b) {
      if (a / 2 == b / 2 || strokes[a / 2].closed || strokes[b / 2].closed) continue;
      if (strokes[a / 2].points.empty() || strokes[b / 2].points.empty()) continue;
      if ((endPoint(a) - endPoint(b)).squaredNorm() < linkLimit) {
        links[a].push_back(b);
        links[b].push_back(a);
      }
    }
  }

  // 2. One node per group of linked ends, at the group's mean.
  scene.graphNodes.clear();
  scene.foldEdges.assign(strokes.size(), {-1, -1});
  std::vector<bool> visited(endCount, false);
  for (int e = 0; e < endCount; ++e) {
    if (visited[e] || strokes[e / 2].points.empty()) continue;
    std::vector<int> group{e}, stack{e};
    visited[e] = true;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      for (int next : links[at]) {
        if (visited[next]) continue;
        visited[next] = true;
        group.push_back(next);
        stack.push_back(next);
      }
    }
    Vec2 mean = Vec2::Zero();
    for (int member : group) mean += endPoint(member);
    mean /= static_cast<double>(group.size());
    const int node = static_cast<int>(scene.graphNodes.size());
    scene.graphNodes.push_back(mean);
    for (int member : group) {
      endPoint(member) = mean;
      (member % 2 == 0 ? scene.foldEdges[member / 2].first : scene.foldEdges[member / 2].second) = node;
    }
  }

  // 3. Fold nodes near the outline move onto it.
  std::vector<std::vector<Split>> splits(loops.size());
  const int foldNodeCount = static_cast<int>(scene.graphNodes.size());
  for (int node = 0; node < foldNodeCount; ++node) {
    for (size_t l = 0; l < loops.size(); ++l) {
      const NearestSegment nearest = nearestSegment(loops[l], scene.graphNodes[node], true, linkLimit);
      if (nearest.index < 0) continue;
      splits[l].push_back({nearest.index, node, false});
      scene.graphNodes[node] = nearest.closest;
      break;
    }
  }

  // 4.-5. Hole seeds, then corner nodes (numbered after the fold nodes).
  prepareHoleLoops(patch, scene);
  Polyline cornerNodes;
  for (size_t l = 0; l < loops.size(); ++l) {
    for (int j = 0; j < static_cast<int>(loops[l].size()); ++j) {
      if (!isCorner(loops[l], j)) continue;
      splits[l].push_back({j, foldNodeCount + static_cast<int>(cornerNodes.size()), true});
      cornerNodes.push_back(loops[l][j]);
    }
  }

  // 6.-8. Border curves between consecutive splits; a fold node within reso/4 of a neighbouring
  // corner merges with it.
  scene.borderCurves.clear();
  scene.borderEdges.clear();
  const double mergeLimit = (r / 4) * (r / 4);
  auto nodePosition = [&](int node) -> Vec2& {
    return node < foldNodeCount ? scene.graphNodes[node] : cornerNodes[node - foldNodeCount];
  };
  for (size_t l = 0; l < loops.size(); ++l) {
    const Polyline& loop = loops[l];
    if (loop.empty()) continue;
    auto& loopSplits = splits[l];
    completeSplits(loop, loopSplits, cornerNodes, foldNodeCount);
    Polyline allNodes = scene.graphNodes;
    allNodes.insert(allNodes.end(), cornerNodes.begin(), cornerNodes.end());
    sortSplits(loop, allNodes, loopSplits);
    // Merges first, so that every curve is made between the nodes' final positions.
    const size_t count = loopSplits.size();
    std::vector<bool> merged(count, false);
    for (size_t k = 0; k < count; ++k) {
      Split& s = loopSplits[k];
      Split& t = loopSplits[(k + 1) % count];
      if (s.corner == t.corner || s.node == t.node ||
          (nodePosition(s.node) - nodePosition(t.node)).squaredNorm() >= mergeLimit)
        continue;
      Split& fold = s.corner ? t : s;
      const Split& corner = s.corner ? s : t;
      const Vec2 midpoint = (nodePosition(fold.node) + nodePosition(corner.node)) / 2;
      nodePosition(fold.node) = midpoint;
      nodePosition(corner.node) = midpoint;
      fold.node = corner.node;
      merged[k] = true;
    }
    for (size_t k = 0; k < count; ++k) {
      if (merged[k]) continue;
      const Split& s = loopSplits[k];
      const Split& t = loopSplits[(k + 1) % count];
      scene.borderEdges.push_back({s.node, t.node});
      scene.borderCurves.push_back(borderCurve(loop, s, t, nodePosition(s.node), nodePosition(t.node), k + 1 == count));
    }
  }

  // 9. All nodes, unused ones dropped and the rest renumbered in order.
  scene.graphNodes.insert(scene.graphNodes.end(), cornerNodes.begin(), cornerNodes.end());
  std::vector<int> renumber(scene.graphNodes.size(), -1);
  for (const auto& [a, b] : scene.borderEdges) renumber[a] = renumber[b] = 0;
  for (const auto& [a, b] : scene.foldEdges)
    if (a >= 0) renumber[a] = renumber[b] = 0;
  Polyline kept;
  for (size_t node = 0; node < scene.graphNodes.size(); ++node) {
    if (renumber[node] < 0) continue;
    renumber[node] = static_cast<int>(kept.size());
    kept.push_back(scene.graphNodes[node]);
  }
  scene.graphNodes = std::move(kept);
  for (auto& [a, b] : scene.borderEdges) a = renumber[a], b = renumber[b];
  for (auto& [a, b] : scene.foldEdges)
    if (a >= 0) a = renumber[a], b = renumber[b];

  // 10. Resampled curves and strokes.
  for (Polyline& curve : scene.borderCurves) resamplePolyline(r, curve);
  for (FoldStroke& stroke : strokes) resampleStrokePoints(r, stroke);
}

void computeMarkers(int patch, Scene& scene) {
  const double tolerance = (scene.reso * 1e-4) * (scene.reso * 1e-4);
  const auto& strokes = scene.folds[patch];
  scene.nodeMarkers.assign(scene.graphNodes.size(), -1);
  scene.foldCurveMarkers.clear();
  for (size_t m = 0; m < scene.foldEdges.size(); ++m)
    scene.foldCurveMarkers.emplace_back(m < strokes.size() ? strokes[m].points.size() : 0, -1);
  scene.borderCurveMarkers.clear();
  for (const Polyline& curve : scene.borderCurves) scene.borderCurveMarkers.emplace_back(curve.size(), -1);

  auto markFirst = [&](const Polyline& points, std::vector<int>& markers, const Vec2& q, int marker) {
    for (size_t k = 0; k < points.size(); ++k) {
      if (markers[k] == -1 && (points[k] - q).squaredNorm() < tolerance) {
        markers[k] = marker;
        return;
      }
    }
  };
  const auto& arcs = scene.sewingArcs[patch];
  for (size_t a = 0; a < arcs.size(); ++a) {
    const int marker = kSewArcMarkerBase + static_cast<int>(a);
    for (const Vec2& q : arcs[a]) {
      markFirst(scene.graphNodes, scene.nodeMarkers, q, marker);
      for (size_t c = 0; c < scene.borderCurves.size(); ++c)
        markFirst(scene.borderCurves[c], scene.borderCurveMarkers[c], q, marker);
      for (size_t m = 0; m < scene.foldCurveMarkers.size(); ++m)
        if (m < strokes.size()) markFirst(strokes[m].points, scene.foldCurveMarkers[m], q, marker);
    }
  }
}

}  // namespace corvane
