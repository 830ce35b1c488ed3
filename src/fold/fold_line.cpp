/*
 * Turns a fold's mesh edges into segments carrying a direction at each end, then finds the closest
 * point over those segments and blends the two end directions there. Interpolating between ends
 * makes the direction vary gradually along an edge instead of jumping at its vertices.
 */
#include "fold/fold_line.h"

#include <cmath>
#include <unordered_map>

#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/segment_geometry.h"
#include "numerics/vector_ops.h"

namespace corvane {

std::vector<FoldSegment> foldSegments(const SheetPatch& patch, int foldId) {
  std::vector<FoldSegment> segments;
  if (!patch.mesh || foldId < 0 || foldId >= static_cast<int>(patch.mesh->meshFoldEdges.size())) return segments;
  const CSheetMesh& mesh = *patch.mesh;
  const std::vector<int>& edges = mesh.meshFoldEdges[foldId];
  std::unordered_map<int, std::vector<int>> edgesAtVertex;
  for (int e : edges) {
    const auto h = mesh.halfedge_handle(mesh.edge_handle(e), 0);
    edgesAtVertex[mesh.from_vertex_handle(h).idx()].push_back(e);
    edgesAtVertex[mesh.to_vertex_handle(h).idx()].push_back(e);
  }
  auto endDirection = [&](int edge, OpenMesh::VertexHandle end, const Vec2& along, bool atStart) -> Vec2 {
    if (mesh.vertexFoldId(end) != -2) return patch.foldDir[end.idx()];
    Vec2 sum = along;
    for (int other : edgesAtVertex[end.idx()]) {
      if (other == edge) continue;
      const auto h = mesh.halfedge_handle(mesh.edge_handle(other), 0);
      auto far = mesh.from_vertex_handle(h) == end ? mesh.to_vertex_handle(h) : mesh.from_vertex_handle(h);
      const Vec2 farUv = mesh.uv(far), endUv = mesh.uv(end);
      // Both differences run in the segment's own a-to-b sense, so they add up instead of
      // cancelling. For a = (1, 0), b = (2, 0) and a previous vertex (1, -1), the sum at a is (1,
      // 0) + (0, 1), the diagonal. Lengths are kept, so the longer edge weighs more.
      sum += atStart ? Vec2(endUv - farUv) : Vec2(farUv - endUv);
      break;
    }
    return normalizedOrZero(sum);
  };
  segments.reserve(edges.size());
  for (int e : edges) {
    const auto h = mesh.halfedge_handle(mesh.edge_handle(e), 0);
    const auto va = mesh.from_vertex_handle(h), vb = mesh.to_vertex_handle(h);
    FoldSegment s;
    s.a = mesh.uv(va);
    s.b = mesh.uv(vb);
    s.vertexA = va.idx();
    s.vertexB = vb.idx();
    const Vec2 along = s.b - s.a;
    s.dirA = endDirection(e, va, along, true);
    s.dirB = endDirection(e, vb, along, false);
    segments.push_back(s);
  }
  return segments;
}

FoldLinePoint nearestFoldLinePoint(const std::vector<FoldSegment>& segments, const Vec2& point) {
  FoldLinePoint result;
  double best = 0;
  for (size_t k = 0; k < segments.size(); ++k) {
    const SegmentClosestPoint c = closestPointOnSegment(point, segments[k].a, segments[k].b);
    // Strict comparison keeps the earlier segment on a tie, as at a shared vertex.
    if (result.segment >= 0 && !(c.squaredDistance < best)) continue;
    result.segment = static_cast<int>(k);
    result.point = c.point;
    result.t = c.t;
    best = c.squaredDistance;
  }
  if (result.segment < 0) return result;
  const FoldSegment& s = segments[result.segment];
  const double t = result.t;
  // End directions may point opposite ways along the same line, so dirB is flipped to agree with
  // dirA. With (1, 0) and (-1, 0) at t = 0.5 a plain blend would vanish; the flipped one gives (1,
  // 0).
  const Vec2 blend = s.dirA.dot(s.dirB) > 0 ? Vec2((1 - t) * s.dirA + t * s.dirB) : Vec2((1 - t) * s.dirA - t * s.dirB);
  result.direction = normalizedOrZero(blend);
  result.distance = std::sqrt(best);
  return result;
}

}  // namespace corvane
