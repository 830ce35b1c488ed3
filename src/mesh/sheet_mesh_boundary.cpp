// The boundary loop of a sheet in uv.

#include <algorithm>

#include "mesh/sheet_mesh.h"

namespace corvane {

// Follows a single loop, the one through the first boundary vertex found; a mesh without a
// boundary leaves `points` empty and `positions` all -1.
void CSheetMesh::boundaryLoop(std::vector<Vec2>& points, std::vector<int>& positions) const {
  points.clear();
  positions.assign(n_vertices(), -1);
  OpenMesh::VertexHandle start;
  // OpenMesh also reports isolated vertices as boundary, so the halfedge test keeps the walk from
  // starting at one.
  for (OpenMesh::VertexHandle v : vertices())
    if (halfedge_handle(v).is_valid() && is_boundary(v)) {
      start = v;
      break;
    }
  if (!start.is_valid()) return;

  OpenMesh::HalfedgeHandle h = halfedge_handle(start);
  // Turns to an outgoing boundary halfedge, because next_halfedge_handle stays on the boundary
  // only from there.
  for (size_t turn = 0; turn < valence(start) && !is_boundary(h); ++turn) h = cw_rotated_halfedge_handle(h);
  // The halfedge count bounds the walk if it never returns to `start`.
  for (size_t step = 0; step < n_halfedges(); ++step) {
    const OpenMesh::VertexHandle w = to_vertex_handle(h);
    positions[w.idx()] = static_cast<int>(points.size());
    points.push_back(property(uv_, w));
    if (w == start) break;
    h = next_halfedge_handle(h);
  }
  points.pop_back();
  std::reverse(points.begin(), points.end());
}

namespace {

template <class Accept>
int nearestVertexWhere(const CSheetMesh& mesh, const Vec2& uv, double reach, Accept accept) {
  int best = -1;
  double bestDistance = reach;
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    if (!accept(v)) continue;
    const double distance = (mesh.uv(v) - uv).norm();
    // Starting from `reach` makes the limit inclusive, and ties go to the later vertex: distances
    // 0.3, 0.3 pick the second.
    if (distance <= bestDistance) best = v.idx(), bestDistance = distance;
  }
  return best;
}

}  // namespace

// Gives -1 when only interior vertices lie within `reach`.
int borderVertexNear(const CSheetMesh& mesh, const Vec2& uv, double reach) {
  return nearestVertexWhere(mesh, uv, reach, [&](OpenMesh::VertexHandle v) { return mesh.is_boundary(v); });
}

int vertexNear(const CSheetMesh& mesh, const Vec2& uv, double reach) {
  return nearestVertexWhere(mesh, uv, reach, [](OpenMesh::VertexHandle) { return true; });
}

}  // namespace corvane
