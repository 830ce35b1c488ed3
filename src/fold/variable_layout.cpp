/*
 * Numbers the unknown columns of the frame and position systems and splits crossing vertices into
 * one piece per outgoing halfedge. buildVariableLayout has to run first: buildCrossingCopies reads
 * its indices and sew modes through frameColumns and appends the copies' columns behind the
 * highest one in use. moveColumnsLast is independent of the patch and only computes a renumbering.
 */
#include "fold/variable_layout.h"

#include <algorithm>
#include <vector>

#include "fold/fold_profile_transforms.h"
#include "fold/sew_sets.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/best_fit_rotation.h"

namespace corvane {
namespace {

// Best fit of the shared points of h(k+1)'s stencil onto hk's, in the basis (t1, t2, z) of v. The
// points are taken relative to v, which both stencils hold at its base position: a rotation about
// the origin of the design would depend on where the patch lies.
std::array<double, 9> sectorRotation(const SheetPatch& patch, int v, const FoldTarget& current,
                                     const FoldTarget& next) {
  // (slot in next, slot in current): v itself, hk's to-vertex, h(k+1)'s to-vertex.
  static constexpr int kPairs[3][2] = {{0, 0}, {2, 1}, {1, 3}};
  std::vector<Vec3> p, q;
  for (const auto& pair : kPairs) {
    // A slot is -1 where the halfedge has no face on that side; such a pair is left out of the
    // fit.
    if (next.ids[pair[0]] < 0 || current.ids[pair[1]] < 0) continue;
    p.push_back(next.points[pair[0]] - next.points[0]);
    q.push_back(current.points[pair[1]] - current.points[0]);
  }
  const Eigen::Matrix3d S = bestFitRotation(p, q).toRotationMatrix();
  // The base frame of v, in which the relative rotations are written too.
  const auto vh = patch.mesh->vertex_handle(v);
  const Vec3 basis[3] = {patch.mesh->baseU(vh), patch.mesh->baseV(vh), patch.mesh->baseNormal(vh)};
  std::array<double, 9> out{};
  // Row a holds the rotated basis vector a in terms of the basis: a quarter turn taking t1 to t2
  // gives row 0 = (0, 1, 0) and row 1 = (-1, 0, 0).
  for (int a = 0; a < 3; ++a)
    for (int m = 0; m < 3; ++m) out[3 * a + m] = (S * basis[a]).dot(basis[m]);
  return out;
}

}  // namespace

void buildVariableLayout(SheetPatch& patch) {
  const int vertices = patch.mesh ? static_cast<int>(patch.mesh->n_vertices()) : 0;
  SewSets sets = mergeSewGroups(vertices, patch.sewGroups);
  patch.sewRepresentative = std::move(sets.representative);
  patch.sewMode = std::move(sets.mode);

  patch.frameIndex.assign(vertices, -1);
  int column = 0;
  for (int v = 0; v < vertices; ++v) {
    if (patch.sewMode[v] == kSameFrame) continue;
    patch.frameIndex[v] = column;
    // A vertex tied by its normal owns two columns, since the third is its representative's. With
    // modes -1, 1, 3 all tied to vertex 0, the indices become 0, 3, 0 and five columns are used.
    column += patch.sewMode[v] < kSameNormal ? 3 : 2;
  }
  // Needs its own pass because a representative may have a higher number than its members, so its
  // index might not be set in the first one.
  for (int v = 0; v < vertices; ++v)
    if (patch.sewMode[v] == kSameFrame) patch.frameIndex[v] = patch.frameIndex[patch.sewRepresentative[v]];

  patch.positionIndex.assign(vertices, -1);
  column = 0;
  // Even a Free tie shares the position, so only representatives and unsewn vertices, the ones
  // with mode -1, get a column.
  for (int v = 0; v < vertices; ++v)
    if (patch.sewMode[v] == -1) patch.positionIndex[v] = column++;
  for (int v = 0; v < vertices; ++v)
    if (patch.sewMode[v] != -1) patch.positionIndex[v] = patch.positionIndex[patch.sewRepresentative[v]];

  // The position matrix is compared value by value before it is solved with (position_solve.cpp),
  // so its factor outlives a layout that came out the same.
  patch.frameFactorised = false;
}

void buildCrossingCopies(SheetPatch& patch) {
  patch.crossingCopies.clear();
  patch.sectorLinks.clear();
  patch.sectorRotations.clear();
  patch.copyPositions.clear();
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  const int vertices = static_cast<int>(mesh.n_vertices());
  // Drops the copies of an earlier call, so that the entries pushed below land at the index equal
  // to their copy id.
  patch.vertexFrames.resize(vertices);
  patch.frameIndex.resize(vertices);
  patch.positionIndex.resize(vertices);
  patch.halfedgeOwner.resize(mesh.n_halfedges());
  for (auto h : mesh.halfedges()) patch.halfedgeOwner[h.idx()] = mesh.from_vertex_handle(h).idx();

  int frameColumn = 0, positionColumn = 0;
  for (int v = 0; v < vertices; ++v) {
    const FrameColumns columns = frameColumns(patch, v);
    // Asks frameColumns for the real columns: frameIndex + 3 would count one too many for a vertex
    // that owns only two.
    for (int c : columns.column) frameColumn = std::max(frameColumn, c + 1);
    positionColumn = std::max(positionColumn, patch.positionIndex[v] + 1);
  }

  int nextCopy = vertices;
  for (auto v : mesh.vertices()) {
    if (mesh.vertexFoldId(v) != -2) continue;
    std::vector<OpenMesh::HalfedgeHandle> outgoing;
    for (auto h : mesh.voh_range(v)) outgoing.push_back(h);
    if (outgoing.empty()) continue;
    std::vector<int> pieces = {v.idx()};
    patch.halfedgeOwner[outgoing[0].idx()] = v.idx();
    // The first halfedge stays with the vertex, each further one gets a copy. With 100 vertices, a
    // first crossing of four halfedges makes copies 100, 101 and 102, adding nine frame and three
    // position columns.
    for (size_t k = 1; k < outgoing.size(); ++k) {
      const int copy = nextCopy++;
      pieces.push_back(copy);
      patch.halfedgeOwner[outgoing[k].idx()] = copy;
      patch.vertexFrames.push_back(patch.vertexFrames[v.idx()]);
      patch.frameIndex.push_back(frameColumn);
      frameColumn += 3;
      patch.positionIndex.push_back(positionColumn++);
    }
    const size_t J = outgoing.size();
    std::vector<bool> links(J, false);
    std::vector<std::array<double, 9>> rotations(J, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    for (size_t k = 0; k < J; ++k) {
      // The last halfedge pairs with the first, closing the circle; a lone halfedge would pair
      // with itself, so it stays unlinked.
      const auto current = outgoing[k], next = outgoing[(k + 1) % J];
      if (J < 2) break;
      links[k] = !mesh.is_boundary(mesh.edge_handle(current)) || !mesh.is_boundary(mesh.edge_handle(next));
      if (!links[k]) continue;
      if (patch.useFoldProfile && foldProfileCurrent(patch))
        rotations[k] = profileSectorRotation(patch, v.idx(), current.idx(), next.idx());
      else
        rotations[k] = sectorRotation(patch, v.idx(), patch.foldTargets[current.idx()], patch.foldTargets[next.idx()]);
    }
    // The three lists grow together, one entry per split vertex, so their index is the order of
    // splitting and not the vertex number.
    patch.crossingCopies.push_back(std::move(pieces));
    patch.sectorLinks.push_back(std::move(links));
    patch.sectorRotations.push_back(std::move(rotations));
  }
  patch.copyPositions.assign(nextCopy - vertices, Vec3::Zero());
}

// Columns of the two tangents and the normal of a vertex or copy. Copies lie beyond sewMode and
// count as unsewn. The recursion ends after one step, as a representative has mode -1.
FrameColumns frameColumns(const SheetPatch& patch, int id) {
  FrameColumns out;
  const int vertices = static_cast<int>(patch.sewMode.size());
  const int own = patch.frameIndex[id];
  const int mode = id < vertices ? patch.sewMode[id] : -1;
  if (mode == kSameFrame) {
    return frameColumns(patch, patch.sewRepresentative[id]);
  }
  out.column = {own, own + 1, own + 2};
  if (mode == kSameNormal || mode == kOppoNormal) {
    const FrameColumns representative = frameColumns(patch, patch.sewRepresentative[id]);
    out.column[2] = representative.column[2];
    // The shared normal column belongs to the representative; an opposite tie reads it with sign
    // -1.
    out.normalSign = (mode == kOppoNormal ? -1.0 : 1.0) * representative.normalSign;
  }
  return out;
}

// Returns the new number of each old column, keeping the order of the others and placing `last` at
// the end in its given order. For count 5 and last {3, 1} the result is {0, 4, 1, 3, 2}.
std::vector<int> moveColumnsLast(int count, const std::vector<int>& last) {
  std::vector<int> renumbered(count, -1);
  std::vector<bool> moved(count, false);
  for (int c : last)
    if (c >= 0 && c < count) moved[c] = true;
  int next = 0;
  for (int c = 0; c < count; ++c)
    if (!moved[c]) renumbered[c] = next++;
  for (int c : last)
    if (c >= 0 && c < count && renumbered[c] < 0) renumbered[c] = next++;
  return renumbered;
}

}  // namespace corvane
