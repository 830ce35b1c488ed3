/*
 * Lays the sheet out from the seed by a breadth-first walk over halfedge stencils. bftFold places
 * the seed and its ring, then expandVertex fits a stencil to what is already placed and carries
 * the same rigid motion to the neighbours. During the walk simPositions holds sums of placements,
 * not positions, so readers divide by placementCount; the means go to the mesh points at the end.
 */
#include "fold/fold_kinematics.h"

#include "fold/sheet_patch.h"
#include "fold/stencil_fit.h"
#include "mesh/sheet_mesh.h"

namespace corvane {
namespace {

// The folded position that stencil `h` gives its to-vertex: its second raw point.
const Vec3& foldedEnd(const SheetPatch& patch, OpenMesh::HalfedgeHandle h) {
  return patch.foldTargets[h.idx()].points[1];
}

// Averages only the filled slots, on the raw points, to pair with the fitted centre.
Vec3 rawCentroid(const FoldTarget& target) {
  Vec3 sum = Vec3::Zero();
  for (int slot = 0; slot < 4; ++slot)
    if (target.ids[slot] >= 0) sum += target.points[slot];
  return target.count > 0 ? Vec3(sum / target.count) : sum;
}

}  // namespace

void expandVertex(SheetPatch& patch, int halfedge, KinematicState& state) {
  const CSheetMesh& mesh = *patch.mesh;
  FoldTarget& stencil = patch.foldTargets[halfedge];
  if (stencil.count <= 0) return;
  std::array<Vec3, 4> estimate;
  estimate.fill(Vec3::Zero());
  for (int slot = 0; slot < 4; ++slot) {
    const int id = stencil.ids[slot];
    // Every stencil vertex has been placed: w itself and the vertex it was placed from, whose
    // expansion placed all its neighbours, the two opposite ones among them.
    if (id >= 0 && state.placementCount[id] > 0) estimate[slot] = patch.simPositions[id] / state.placementCount[id];
  }
  const Vec3 centre = fitStencil(stencil, estimate);
  const Eigen::Matrix3d R = stencil.rotation.toRotationMatrix();
  // Chosen so that the raw centroid lands exactly on the fitted centre.
  const Vec3 t = centre - R * rawCentroid(stencil);

  const auto w = mesh.from_vertex_handle(mesh.halfedge_handle(halfedge));
  for (auto h : mesh.voh_range(w)) {
    const int u = mesh.to_vertex_handle(h).idx();
    // An expanded vertex takes no more placements, so the mean its own expansion was fitted to
    // stays valid.
    if (state.expanded[u]) continue;
    const Vec3 p = R * foldedEnd(patch, h) + t;
    // The first placement overwrites whatever simPositions held before this run; later ones add to
    // it.
    if (state.placementCount[u] != 0)
      patch.simPositions[u] += p;
    else
      patch.simPositions[u] = p;
    state.placementCount[u] += 1;
    // The reversed halfedge starts at u, so its stencil is the one that expands u. A vertex may be
    // queued several times; the first entry to come up expands it and the rest are dropped.
    state.queue.push_back(mesh.opposite_halfedge_handle(h).idx());
  }
}

bool bftFold(SheetPatch& patch) {
  if (!patch.mesh) return false;
  CSheetMesh& mesh = *patch.mesh;
  const int vertices = static_cast<int>(mesh.n_vertices());
  const int seed = patch.seedVertex;
  if (seed < 0 || seed >= vertices || patch.foldTargets.size() != mesh.n_halfedges()) return false;
  patch.simPositions.resize(vertices, Vec3::Zero());

  KinematicState state;
  state.placementCount.assign(vertices, 0);
  state.expanded.assign(vertices, false);
  const auto s = mesh.vertex_handle(seed);
  state.expanded[seed] = true;
  patch.simPositions[seed] = Vec3(mesh.uv(s).x(), mesh.uv(s).y(), 0);
  state.placementCount[seed] = 1;
  for (auto g : mesh.voh_range(s)) {
    const int u = mesh.to_vertex_handle(g).idx();
    // The seed's ring takes its stencil points unfitted, so these stencils fix where the sheet
    // lies in space.
    patch.simPositions[u] = foldedEnd(patch, g);
    state.placementCount[u] = 1;
    state.queue.push_back(mesh.opposite_halfedge_handle(g).idx());
  }
  while (!state.queue.empty()) {
    const int o = state.queue.front();
    const int w = mesh.from_vertex_handle(mesh.halfedge_handle(o)).idx();
    if (!state.expanded[w]) {
      expandVertex(patch, o, state);
      state.expanded[w] = true;
    }
    state.queue.pop_front();
  }
  for (auto v : mesh.vertices()) {
    if (state.placementCount[v.idx()] == 0) continue;  // not connected to the seed: left where it was
    const Vec3 p = patch.simPositions[v.idx()] / state.placementCount[v.idx()];
    mesh.set_point(v, OpenMesh::Vec3d(p.x(), p.y(), p.z()));
  }
  return true;
}

}  // namespace corvane
