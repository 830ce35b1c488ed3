// Seams on the base: boundary halfedges of a sheet whose base lines coincide, run in opposite
// directions, become seam partners, and the vertices meeting there become sewn pairs.

#include <algorithm>
#include <cmath>
#include <vector>

#include "mesh/apply_base.h"
#include "mesh/sheet_mesh.h"
#include "numerics/point_hash.h"

namespace corvane {

namespace {

constexpr int kFreeMode = 0;
constexpr double kSameFrameDot = 0.75;

struct BoundaryHalfedge {
  OpenMesh::HalfedgeHandle h;
  OpenMesh::VertexHandle from, to;
};

int sewMode(const CSheetMesh& mesh, OpenMesh::VertexHandle p, OpenMesh::VertexHandle q) {
  const bool sameFrame =
      mesh.baseNormal(p).dot(mesh.baseNormal(q)) > kSameFrameDot && mesh.baseU(p).dot(mesh.baseU(q)) > kSameFrameDot;
  return sameFrame ? kSameFrameSewMode : kFreeMode;
}

}  // namespace

void findBaseSeams(CSheetMesh& mesh) {
  mesh.seamPartner.clear();
  std::vector<BoundaryHalfedge> boundary;
  for (OpenMesh::HalfedgeHandle h : mesh.halfedges()) {
    if (!mesh.is_boundary(h)) continue;
    boundary.push_back({h, mesh.from_vertex_handle(h), mesh.to_vertex_handle(h)});
    mesh.seamPartner[h.idx()] = -1;
  }
  if (mesh.flatBase) return;

  const double tau = mesh.reso * mesh.reso * 1e-4;
  auto near = [&](OpenMesh::VertexHandle p, OpenMesh::VertexHandle q) {
    return (mesh.basePos(p) - mesh.basePos(q)).squaredNorm() < tau;
  };
  // Every pair (i, j), i < j, in which some end of j lies within the tolerance of the matching end
  // of i is met, in the order in which a search over all pairs would meet it.
  PointHash ends(std::sqrt(tau)), starts(std::sqrt(tau));
  for (size_t k = 0; k < boundary.size(); ++k) {
    ends.insert(mesh.basePos(boundary[k].to), static_cast<int>(k));
    starts.insert(mesh.basePos(boundary[k].from), static_cast<int>(k));
  }
  std::vector<char> marked(mesh.n_vertices(), 0);
  std::vector<int> candidates;
  for (size_t i = 0; i < boundary.size(); ++i) {
    const BoundaryHalfedge& hi = boundary[i];
    candidates.clear();
    ends.candidates(mesh.basePos(hi.from), candidates);
    starts.candidates(mesh.basePos(hi.to), candidates);
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (int j : candidates) {
      if (j <= static_cast<int>(i)) continue;
      const BoundaryHalfedge& hj = boundary[j];
      const bool startMeetsEnd = near(hi.from, hj.to);
      const bool endMeetsStart = near(hi.to, hj.from);
      if (startMeetsEnd && endMeetsStart) {
        mesh.seamPartner[hi.h.idx()] = mesh.opposite_halfedge_handle(hj.h).idx();
        mesh.seamPartner[hj.h.idx()] = mesh.opposite_halfedge_handle(hi.h).idx();
      }
      if (startMeetsEnd && !marked[hi.from.idx()] && hi.from != hj.to) {
        mesh.sewPairs.push_back({hi.from.idx(), hj.to.idx(), sewMode(mesh, hi.from, hj.to)});
        marked[hi.from.idx()] = marked[hj.to.idx()] = 1;
      }
      if (endMeetsStart && !marked[hj.from.idx()] && hj.from != hi.to) {
        mesh.sewPairs.push_back({hj.from.idx(), hi.to.idx(), sewMode(mesh, hj.from, hi.to)});
        marked[hj.from.idx()] = marked[hi.to.idx()] = 1;
      }
    }
  }
}

}  // namespace corvane
