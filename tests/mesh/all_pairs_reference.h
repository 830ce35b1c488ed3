#pragma once
// The pair searches of the base set-up written as plain loops over all pairs: the reference the
// hashed searches must agree with, and the baseline of their benchmarks.

#include <array>
#include <map>
#include <vector>

#include "mesh/sheet_mesh.h"

namespace corvane::testing {

// Coincident-vertex lock over all pairs i < j.
inline std::vector<std::array<int, 2>> allPairsCoincident(const std::vector<Vec3>& points, double distance) {
  std::vector<std::array<int, 2>> pairs;
  std::vector<char> taken(points.size(), 0);
  for (size_t i = 0; i < points.size(); ++i)
    for (size_t j = i + 1; j < points.size(); ++j) {
      if (taken[i] || taken[j] || !((points[i] - points[j]).norm() < distance)) continue;
      taken[i] = taken[j] = 1;
      pairs.push_back({static_cast<int>(i), static_cast<int>(j)});
    }
  return pairs;
}

struct SeamResult {
  std::map<int, int> seamPartner;
  std::vector<SewPair> sewPairs;
};

// Seam search over all pairs of boundary halfedges, from the mesh's basePos and frames.
inline SeamResult allPairsSeams(const CSheetMesh& mesh) {
  SeamResult result;
  std::vector<OpenMesh::HalfedgeHandle> boundary;
  for (OpenMesh::HalfedgeHandle h : mesh.halfedges())
    if (mesh.is_boundary(h)) {
      boundary.push_back(h);
      result.seamPartner[h.idx()] = -1;
    }
  if (mesh.flatBase) return result;
  const double tau = mesh.reso * mesh.reso * 1e-4;
  std::vector<char> marked(mesh.n_vertices(), 0);
  auto mode = [&](OpenMesh::VertexHandle p, OpenMesh::VertexHandle q) {
    return mesh.baseNormal(p).dot(mesh.baseNormal(q)) > 0.75 && mesh.baseU(p).dot(mesh.baseU(q)) > 0.75 ? 3 : 0;
  };
  for (size_t i = 0; i < boundary.size(); ++i)
    for (size_t j = i + 1; j < boundary.size(); ++j) {
      const auto a = mesh.from_vertex_handle(boundary[i]), b = mesh.to_vertex_handle(boundary[i]);
      const auto c = mesh.from_vertex_handle(boundary[j]), d = mesh.to_vertex_handle(boundary[j]);
      const bool startEnd = (mesh.basePos(a) - mesh.basePos(d)).squaredNorm() < tau;
      const bool endStart = (mesh.basePos(b) - mesh.basePos(c)).squaredNorm() < tau;
      if (startEnd && endStart) {
        result.seamPartner[boundary[i].idx()] = mesh.opposite_halfedge_handle(boundary[j]).idx();
        result.seamPartner[boundary[j].idx()] = mesh.opposite_halfedge_handle(boundary[i]).idx();
      }
      if (startEnd && !marked[a.idx()] && a != d) {
        result.sewPairs.push_back({a.idx(), d.idx(), mode(a, d)});
        marked[a.idx()] = marked[d.idx()] = 1;
      }
      if (endStart && !marked[c.idx()] && c != b) {
        result.sewPairs.push_back({c.idx(), b.idx(), mode(c, b)});
        marked[c.idx()] = marked[b.idx()] = 1;
      }
    }
  return result;
}

}  // namespace corvane::testing
