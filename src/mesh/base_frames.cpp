// Base frames of a sheet on a curved base: per-face derivatives of the base position along u and
// v, summed at the vertices and made orthonormal around the base normal.

#include <vector>

#include "mesh/apply_base.h"
#include "mesh/sheet_mesh.h"
#include "numerics/vector_ops.h"

namespace corvane {

namespace {

// The frame of v from summed tangents and normal: the normal normalised, the tangents made
// perpendicular to it and to each other about their bisector.
void setBaseFrame(CSheetMesh& mesh, OpenMesh::VertexHandle v, const Vec3& sumU, const Vec3& sumV, const Vec3& sumN) {
  const double halfRoot = 0.7071067811865476;
  const Vec3 normal = normalizedOrZero(sumN);
  Vec3 u = normalizedOrZero(sumU), w = normalizedOrZero(sumV);
  u = normalizedOrZero(u - u.dot(normal) * normal);
  w = normalizedOrZero(w - w.dot(normal) * normal);
  const Vec3 s = normalizedOrZero(u + w), e = normalizedOrZero(u - w);
  mesh.baseU(v) = (s + e) * halfRoot;
  mesh.baseV(v) = (s - e) * halfRoot;
  mesh.baseNormal(v) = normal;
  mesh.set_normal(v, CSheetMesh::Normal(normal.x(), normal.y(), normal.z()));
}

}  // namespace

void updateBaseFrames(CSheetMesh& mesh) {
  const size_t n = mesh.n_vertices();
  std::vector<Vec3> sumU(n, Vec3::Zero()), sumV(n, Vec3::Zero()), sumN(n, Vec3::Zero());
  for (OpenMesh::FaceHandle f : mesh.faces()) {
    const OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(f);
    const OpenMesh::VertexHandle a = mesh.from_vertex_handle(h), b = mesh.to_vertex_handle(h),
                                 c = mesh.to_vertex_handle(mesh.next_halfedge_handle(h));
    const Vec2 e1 = mesh.uv(b) - mesh.uv(a), e2 = mesh.uv(c) - mesh.uv(a);
    const Vec3 E1 = mesh.basePos(b) - mesh.basePos(a), E2 = mesh.basePos(c) - mesh.basePos(a);
    const double d = e1.x() * e2.y() - e2.x() * e1.y();
    Vec3 fu = Vec3::Zero(), fv = Vec3::Zero();
    if (d != 0) {  // collinear uv corners give no tangents
      fu = (e2.y() * E1 - e1.y() * E2) / d;
      fv = (-e2.x() * E1 + e1.x() * E2) / d;
    }
    const Vec3 fn = normalizedOrZero(E1.cross(E2));
    for (OpenMesh::VertexHandle v : mesh.fv_range(f)) {
      sumU[v.idx()] += fu;
      sumV[v.idx()] += fv;
      sumN[v.idx()] += fn;
    }
  }
  for (OpenMesh::VertexHandle v : mesh.vertices()) setBaseFrame(mesh, v, sumU[v.idx()], sumV[v.idx()], sumN[v.idx()]);
}

void shareSeamFrames(CSheetMesh& mesh) {
  for (const SewPair& pair : mesh.sewPairs) {
    if (pair.mode != kSameFrameSewMode) continue;
    const auto a = mesh.vertex_handle(pair.a), b = mesh.vertex_handle(pair.b);
    const Vec3 u = mesh.baseU(a) + mesh.baseU(b), w = mesh.baseV(a) + mesh.baseV(b);
    const Vec3 n = mesh.baseNormal(a) + mesh.baseNormal(b);
    setBaseFrame(mesh, a, u, w, n);
    setBaseFrame(mesh, b, u, w, n);
  }
}

}  // namespace corvane
