/*
 * Places a sheet flat or on its grid, then links its seams. The order matters: frames are computed
 * from base positions, seams are found from those positions, and frames can be shared only once
 * the seam pairs exist.
 */
#include "mesh/apply_base.h"

#include "mesh/sheet_mesh.h"
#include "numerics/console.h"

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

// Bilinear interpolation needs two rows and two columns of equal length.
bool usableGrid(const BaseGrid& grid) {
  if (grid.size() < 2 || grid[0].size() < 2) return false;
  // Rows longer than row 0 pass; only shorter ones are refused.
  for (const auto& row : grid)
    if (row.size() < grid[0].size()) return false;
  return true;
}

}  // namespace

bool applyBase(CSheetMesh& mesh) {
  mesh.flatBase = mesh.baseGrid == nullptr || mesh.baseGrid->empty();
  bool ok = true;
  if (!mesh.flatBase && !usableGrid(*mesh.baseGrid)) {
    // The grid has at least one row here, so front() is valid.
    console().errf("Base grid of %zu rows and %zu columns cannot carry a sheet; placed flat\n", mesh.baseGrid->size(),
                   mesh.baseGrid->front().size());
    mesh.flatBase = true;
    ok = false;
  }
  if (mesh.flatBase) {
    placeFlat(mesh);
  } else {
    placeOnBaseGrid(mesh);
    updateBaseFrames(mesh);
  }
  findBaseSeams(mesh);
  // Flat placement gives all vertices the same frame, leaving nothing to share.
  if (!mesh.flatBase) shareSeamFrames(mesh);
  return ok;
}

}  // namespace corvane
