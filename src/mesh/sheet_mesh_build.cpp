// Construction of a sheet mesh from a triangulation: vertices, faces, sewing arcs and fold marks.

#include <algorithm>

#include "mesh/quiet_openmesh_errors.h"
#include "mesh/sheet_mesh.h"
#include "mesh/triangulation_result.h"

namespace corvane {

namespace {

bool validPoint(int index, int count) { return index >= 0 && index < count; }

}  // namespace

// Triangles, segments and markers refer to input points, while the mesh uses its own vertex
// indices; newIndex translates between them and holds -1 for dropped points. Vertices must exist
// before faces, and faces before fold marks, which look up edges.
int CSheetMesh::buildFromTriangulation(const TriangulationResult& tri) {
  clear();
  dropUvIndex();
  const int pointCount = static_cast<int>(tri.points.size());

  // Only points some triangle uses become vertices, renumbered in input order.
  std::vector<char> used(pointCount, 0);
  auto validTriangle = [&](const std::array<int, 3>& t) {
    return validPoint(t[0], pointCount) && validPoint(t[1], pointCount) && validPoint(t[2], pointCount);
  };
  for (const auto& t : tri.triangles)
    if (validTriangle(t))
      for (int corner : t) used[corner] = 1;
  std::vector<int> newIndex(pointCount, -1);
  const size_t vertexCount = std::count(used.begin(), used.end(), 1);
  // A triangulated disc has V + F - 1 edges, so V + F is enough room for it.
  reserve(vertexCount, vertexCount + tri.triangles.size(), tri.triangles.size());
  for (int i = 0; i < pointCount; ++i) {
    if (!used[i]) continue;
    const Vec2& p = tri.points[i];
    const OpenMesh::VertexHandle v = addSheetVertex(Vec3(p.x(), p.y(), 0));
    property(uv_, v) = p;
    newIndex[i] = v.idx();
  }
  const QuietOpenMeshErrors quiet;  // a non-manifold triangle is left out
  for (const auto& t : tri.triangles) {
    if (!validTriangle(t)) continue;
    addSheetFace({vertex_handle(newIndex[t[0]]), vertex_handle(newIndex[t[1]]), vertex_handle(newIndex[t[2]])});
  }

  // Sewing arcs: consecutive kept points of each arc, arcs in increasing number.
  sewPairs.clear();
  const int markerCount = std::min(pointCount, static_cast<int>(tri.pointMarkers.size()));
  // Returns the arc number of a point, or -1 when its marker lies outside the sewing range or the
  // point was dropped.
  auto arcOf = [&](int i) {
    const int m = tri.pointMarkers[i];
    return m >= kSewArcMarkerBase && m < kFoldMarkerBase && newIndex[i] >= 0 ? m - kSewArcMarkerBase : -1;
  };
  int arcCount = 0;
  for (int i = 0; i < markerCount; ++i) arcCount = std::max(arcCount, arcOf(i) + 1);
  for (int arc = 0; arc < arcCount; ++arc) {
    int previous = -1;
    for (int i = 0; i < markerCount; ++i) {
      if (arcOf(i) != arc) continue;
      // Kept vertices 4, 7 and 9 on one arc give the pairs (4, 7) and (7, 9); an arc with a single
      // kept point gives none. Mode 0 leaves the normals free.
      if (previous >= 0) sewPairs.push_back({previous, newIndex[i], 0});
      previous = newIndex[i];
    }
  }

  // addSheetFace sets no edge property, so the edges it created get their "no fold" mark here,
  // before the segments overwrite some of them.
  for (OpenMesh::EdgeHandle e : edges()) property(edgeFoldId_, e) = -1;

  // Fold segments: accumulate an unoriented tangent at both ends and mark vertices and edges.
  int largestFold = -1;
  // A segment without a marker, or a marker without a segment, is ignored.
  const size_t segmentCount = std::min(tri.segments.size(), tri.segmentMarkers.size());
  for (size_t k = 0; k < segmentCount; ++k) {
    const int marker = tri.segmentMarkers[k];
    if (marker < kFoldMarkerBase) continue;
    const int fold = marker - kFoldMarkerBase;
    const auto& s = tri.segments[k];
    if (!validPoint(s[0], pointCount) || !validPoint(s[1], pointCount)) continue;
    const int p = newIndex[s[0]], q = newIndex[s[1]];
    if (p < 0 || q < 0 || p == q) continue;
    const OpenMesh::VertexHandle vp = vertex_handle(p), vq = vertex_handle(q);
    const Vec2 d = property(uv_, vq) - property(uv_, vp);
    for (OpenMesh::VertexHandle r : {vp, vq}) {
      Vec2& tangent = property(foldTangent_, r);
      // Segments may run either way along a fold, so d is flipped to agree with the sum so far.
      // Directions (1, 0) and (-1, 0) add up to (2, 0) instead of cancelling.
      tangent += tangent.dot(d) >= 0 ? d : Vec2(-d);
    }
    // A vertex id goes from -1 to the fold number, and to -2 once a second fold meets it; -2 is
    // never equal to a fold, so it stays.
    for (OpenMesh::VertexHandle r : {vp, vq}) {
      int& id = property(vertexFoldId_, r);
      if (id == -1)
        id = fold;
      else if (id != fold)
        id = -2;
    }
    const OpenMesh::HalfedgeHandle h = find_halfedge(vp, vq);
    // A segment that is no mesh edge still marks its end vertices, but adds nothing to
    // meshFoldEdges.
    if (h.is_valid()) property(edgeFoldId_, edge_handle(h)) = fold;
    largestFold = std::max(largestFold, fold);
  }

  // Sized by the largest fold seen, so fold ids index both lists directly; a skipped number keeps
  // an empty edge list.
  foldWidthFactors.assign(largestFold + 1, 0.0);
  meshFoldEdges.assign(largestFold + 1, {});
  for (OpenMesh::EdgeHandle e : edges()) {
    const int fold = property(edgeFoldId_, e);
    if (fold >= 0) meshFoldEdges[fold].push_back(e.idx());
  }

  int foldVertices = 0;
  for (OpenMesh::VertexHandle v : vertices()) {
    const int id = property(vertexFoldId_, v);
    if (id == -1) continue;
    ++foldVertices;
    Vec2& tangent = property(foldTangent_, v);
    // Where folds meet there is no single direction, and a near-zero sum cannot be normalised;
    // both get a zero tangent, yet still count as fold vertices.
    if (id == -2 || tangent.norm() <= 1e-6)
      tangent.setZero();
    else
      tangent.normalize();
  }
  return foldVertices;
}

}  // namespace corvane
