// Sectors of the one-rings of fold vertices and their split normals: the faces around a fold
// vertex are grouped into sectors separated by fold edges and the boundary, so the two sides of a
// sharp fold get their own normals.

#include "mesh/sheet_mesh.h"

namespace corvane {

namespace {

// Corner number (0, 1, 2 from the face's halfedge) of the face corner at which `incoming` ends.
int cornerOf(const CSheetMesh& mesh, OpenMesh::FaceHandle f, OpenMesh::HalfedgeHandle incoming) {
  OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(f);
  for (int corner = 0; corner < 3; ++corner, h = mesh.next_halfedge_handle(h))
    if (h == incoming) return corner;
  return -1;
}

}  // namespace

void CSheetMesh::buildSectors() {
  cornerSector.assign(n_faces(), {0, 0, 0});
  sectorNormals.assign(n_vertices(), {});
  for (OpenMesh::VertexHandle v : vertices()) {
    if (property(vertexFoldId_, v) == -1) continue;
    const OpenMesh::HalfedgeHandle first = halfedge_handle(v);
    if (!first.is_valid()) continue;
    const size_t degree = valence(v);
    auto onFold = [&](OpenMesh::HalfedgeHandle h) { return property(edgeFoldId_, edge_handle(h)) != -1; };

    OpenMesh::HalfedgeHandle start = first;
    for (size_t turn = 0; turn < degree && !onFold(start); ++turn) start = cw_rotated_halfedge_handle(start);

    int sector = 0;
    OpenMesh::HalfedgeHandle h = start;
    for (size_t step = 0; step < degree; ++step) {
      const OpenMesh::HalfedgeHandle back = opposite_halfedge_handle(h);
      const OpenMesh::FaceHandle f = face_handle(back);
      if (f.is_valid()) {
        const int corner = cornerOf(*this, f, back);
        if (corner >= 0) cornerSector[f.idx()][corner] = sector;
      }
      const OpenMesh::HalfedgeHandle successor = cw_rotated_halfedge_handle(h);
      if (onFold(successor) || !face_handle(opposite_halfedge_handle(successor)).is_valid()) ++sector;
      if (successor == start) break;
      h = successor;
    }
    sectorNormals[v.idx()].resize(sector);
  }
}

void CSheetMesh::updateSplitNormals() {
  if (has_face_normals()) update_face_normals();
  for (auto& normals : sectorNormals)
    for (Vec3& n : normals) n.setZero();
  if (cornerSector.size() != n_faces() || sectorNormals.size() != n_vertices()) return;
  for (OpenMesh::FaceHandle f : faces()) {
    const Normal& fn = normal(f);
    OpenMesh::HalfedgeHandle h = halfedge_handle(f);
    for (int corner = 0; corner < 3; ++corner, h = next_halfedge_handle(h)) {
      const OpenMesh::VertexHandle v = to_vertex_handle(h);
      if (property(vertexFoldId_, v) == -1) continue;
      const int sector = cornerSector[f.idx()][corner];
      auto& normals = sectorNormals[v.idx()];
      // A fold vertex without a fold edge around it has no sector slots.
      if (sector < 0 || sector >= static_cast<int>(normals.size())) continue;
      normals[sector] += Vec3(fn[0], fn[1], fn[2]);
    }
  }
  for (auto& normals : sectorNormals)
    for (Vec3& n : normals) {
      const double length = n.norm();
      if (length <= 1e-6)
        n.setZero();
      else
        n /= length;
    }
}

}  // namespace corvane
