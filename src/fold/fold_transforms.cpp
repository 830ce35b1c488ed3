#include "fold/fold_transforms.h"

#include <cmath>

#include "fold/fold_profile_transforms.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/best_fit_rotation.h"
#include "numerics/parallel_work.h"

namespace corvane {
namespace {

using OpenMesh::HalfedgeHandle;
using OpenMesh::VertexHandle;

// Halfedges below this are folded on the calling thread alone.
constexpr int kHalfedgesPerRange = 4000;

// The vertex opposite h in h's face, or across a seam in the partner's face; -1 when neither exists.
int oppositeVertex(const CSheetMesh& mesh, HalfedgeHandle h) {
  // In a triangle the halfedge after h ends at the one corner h does not touch.
  if (!mesh.is_boundary(h)) return mesh.to_vertex_handle(mesh.next_halfedge_handle(h)).idx();
  const auto partner = mesh.seamPartner.find(h.idx());
  if (partner == mesh.seamPartner.end() || partner->second < 0) return -1;
  const HalfedgeHandle p = mesh.halfedge_handle(partner->second);
  if (mesh.is_boundary(p)) return -1;
  return mesh.to_vertex_handle(mesh.next_halfedge_handle(p)).idx();
}

// The vertex whose fold angle folds h's stencil: its from-vertex, or at a crossing its to-vertex.
int stencilVertex(const CSheetMesh& mesh, HalfedgeHandle h) {
  const VertexHandle a = mesh.from_vertex_handle(h);
  return (mesh.vertexFoldId(a) == -2 ? mesh.to_vertex_handle(h) : a).idx();
}

void buildTarget(const SheetPatch& patch, HalfedgeHandle h, FoldTarget& target, Vec3& localEdge) {
  const CSheetMesh& mesh = *patch.mesh;
  const VertexHandle a = mesh.from_vertex_handle(h);
  const VertexHandle b = mesh.to_vertex_handle(h);
  target.ids = {a.idx(), b.idx(), oppositeVertex(mesh, h), oppositeVertex(mesh, mesh.opposite_halfedge_handle(h))};
  target.count = 2 + (target.ids[2] >= 0) + (target.ids[3] >= 0);

  const VertexFrame& frame = patch.vertexFrames[a.idx()];
  const Vec3& origin = mesh.basePos(a);
  Vec2 direction;
  if (mesh.vertexFoldId(a) == -2) {
    const Vec3 edge = mesh.basePos(b) - origin;
    const double length = std::sqrt(edge.x() * edge.x() + edge.y() * edge.y());
    direction = length > 1e-8 ? Vec2(edge.x() / length, edge.y() / length) : Vec2::Zero();
  } else {
    direction = patch.foldDir[a.idx()];
  }
  double tau = patch.foldAngle[stencilVertex(mesh, h)] / 2;
  // Folding about a zero axis would pull the whole stencil onto its vertex.
  if (!hasFoldDirection(direction)) tau = 0;
  const Vec3 f = direction.x() * frame.t1 + direction.y() * frame.t2;
  const Vec3& n = frame.n;
  const Vec3 X = n.cross(f);
  const Vec3 Z = std::cos(tau) * X + std::sin(tau) * n;
  const Vec3 A = std::sin(tau) * n - std::cos(tau) * X;
  const Vec3 BZ = f.cross(Z);
  const Vec3 BA = f.cross(A);

  target.points[0] = origin;
  for (int slot = 1; slot < 4; ++slot) {
    const int id = target.ids[slot];
    if (id < 0) {
      target.points[slot] = Vec3::Zero();
      continue;
    }
    const Vec3& q = mesh.basePos(mesh.vertex_handle(id));
    if (tau == 0) {
      target.points[slot] = q;
      continue;
    }
    const Vec3 d = q - origin;
    const Vec3 offset = d.dot(X) > 0 ? Vec3(d.dot(f) * f + d.dot(X) * Z + d.dot(n) * BZ)
                                     : Vec3(d.dot(f) * f - d.dot(X) * A - d.dot(n) * BA);
    target.points[slot] = origin + offset;
  }
  const Vec3 edge = target.points[1] - target.points[0];
  localEdge = Vec3(edge.dot(frame.t1), edge.dot(frame.t2), edge.dot(n));

  Vec3 mean = Vec3::Zero();
  for (int slot = 0; slot < 4; ++slot)
    if (target.ids[slot] >= 0) mean += target.points[slot];
  mean /= target.count;
  for (int slot = 0; slot < 4; ++slot)
    target.centred[slot] = target.ids[slot] >= 0 ? Vec3(target.points[slot] - mean) : Vec3::Zero();
}

// The relative rotation of h (and the rotation of its opposite's record) from the two stencils.
void computeRelativeRotation(SheetPatch& patch, HalfedgeHandle h) {
  const CSheetMesh& mesh = *patch.mesh;
  // Slot of h's record matched with slots 0..3 (first, second, left, right) of the opposite's.
  static constexpr int kMatch[4] = {1, 0, 3, 2};
  const HalfedgeHandle o = mesh.opposite_halfedge_handle(h);
  FoldTarget& mine = patch.foldTargets[h.idx()];
  FoldTarget& theirs = patch.foldTargets[o.idx()];
  CrossCovariance covariance;
  for (int slot = 0; slot < 4; ++slot)
    if (theirs.ids[slot] >= 0) covariance.add(theirs.centred[slot], mine.centred[kMatch[slot]]);
  const Eigen::Quaterniond rotation = bestFitRotation(covariance);
  theirs.rotation = rotation;
  const Eigen::Matrix3d R = rotation.toRotationMatrix();
  const VertexFrame& fa = patch.vertexFrames[mesh.from_vertex_handle(h).idx()];
  const VertexFrame& fb = patch.vertexFrames[mesh.to_vertex_handle(h).idx()];
  const Vec3 from[3] = {fb.t1, fb.t2, fb.n};
  const Vec3 onto[3] = {fa.t1, fa.t2, fa.n};
  auto& out = patch.relativeRotations[h.idx()];
  for (int k = 0; k < 3; ++k) {
    const Vec3 turned = R * from[k];
    for (int m = 0; m < 3; ++m) out[3 * k + m] = turned.dot(onto[m]);
  }
}

}  // namespace

void rebuildFoldTransforms(SheetPatch& patch, RefoldAccuracy accuracy) {
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  const size_t vertices = mesh.n_vertices(), halfedges = mesh.n_halfedges();
  patch.vertexFrames.resize(vertices);
  for (VertexHandle v : mesh.vertices()) {
    VertexFrame& frame = patch.vertexFrames[v.idx()];
    frame.t1 = mesh.baseU(v);
    frame.t2 = mesh.baseV(v);
    frame.n = mesh.baseNormal(v);
  }
  FoldTransformInputs& inputs = patch.foldTransformInputs;
  const bool everything = accuracy == RefoldAccuracy::Exact || inputs.stencilAngles.size() != vertices ||
                          inputs.stencilDirections.size() != vertices || patch.foldTargets.size() != halfedges ||
                          patch.localEdgeVectors.size() != halfedges || patch.relativeRotations.size() != halfedges;
  // A vertex whose fold angle and direction stayed folds its stencils as before.
  std::vector<char> vertexChanged(vertices, 1);
  if (!everything)
    for (size_t v = 0; v < vertices; ++v)
      vertexChanged[v] =
          inputs.stencilAngles[v] != patch.foldAngle[v] || inputs.stencilDirections[v] != patch.foldDir[v];
  inputs.stencilAngles = patch.foldAngle;
  inputs.stencilDirections = patch.foldDir;

  patch.foldTargets.resize(halfedges);
  patch.localEdgeVectors.resize(halfedges);
  patch.relativeRotations.resize(halfedges);
  std::vector<char> targetChanged(halfedges, 0);
  // With the profiles the edge vectors are theirs: a drag rebuilds only the edges whose folds
  // changed, and a stencil's vector must not overwrite the others.
  const bool profile = patch.useFoldProfile && foldProfileCurrent(patch);
  // Each halfedge writes only its own records, so the halfedges are shared out among the cores.
  const int count = static_cast<int>(halfedges);
  parallelRanges(count, kHalfedgesPerRange, [&](int begin, int end) {
    Vec3 stencilEdge;
    for (int i = begin; i < end; ++i) {
      const HalfedgeHandle h = mesh.halfedge_handle(i);
      if (!vertexChanged[stencilVertex(mesh, h)]) continue;
      targetChanged[i] = 1;
      buildTarget(patch, h, patch.foldTargets[i], profile ? stencilEdge : patch.localEdgeVectors[i]);
    }
  });

  if (patch.countStencilUse) {
    patch.stencilUse.assign(vertices, 0);
    for (const FoldTarget& target : patch.foldTargets)
      for (int id : target.ids)
        if (id >= 0) ++patch.stencilUse[id];
    patch.countStencilUse = false;
  }
  if (profile) {
    buildProfileTransforms(patch, everything ? RefoldAccuracy::Exact : accuracy);
    return;
  }
  // The best fits drop whatever the profile transforms left.
  inputs.profileAngles.clear();
  parallelRanges(count, kHalfedgesPerRange, [&](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      const HalfedgeHandle h = mesh.halfedge_handle(i);
      if (targetChanged[i] || targetChanged[mesh.opposite_halfedge_handle(h).idx()]) computeRelativeRotation(patch, h);
    }
  });
}

}  // namespace corvane
