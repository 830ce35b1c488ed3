#include "mesh/apply_base.h"

#include "mesh/sheet_mesh.h"

namespace corvane {

namespace {

void placeFlat(CSheetMesh& mesh) {
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    const Vec2 uv = mesh.uv(v);
    mesh.set_point(v, CSheetMesh::Point(uv.x(), uv.y(), 0));
    mesh.basePos(v) = Vec3(uv.x(), uv.y(), 0);
    mesh.baseU(v) = Vec3::UnitX();
    mesh.baseV(v) = Vec3::UnitY();
    mesh.baseNormal(v) = Vec3::UnitZ();
    mesh.set_normal(v, CSheetMesh::Normal(0, 0, 1));
  }
}

}  // namespace

bool applyBase(CSheetMesh& mesh) {
  mesh.flatBase = mesh.baseGrid == nullptr || mesh.baseGrid->empty();
  if (!mesh.flatBase) return false;  // curved bases: grid placement and seams come with base grids
  placeFlat(mesh);
  return true;
}

}  // namespace corvane
