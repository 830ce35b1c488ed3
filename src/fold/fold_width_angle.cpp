/*
 * Writes a fold's width and angle onto its vertices and keeps the per-fold lists in step. Crossing
 * vertices, whose fold id is -2, belong to no single fold and keep their values.
 */
#include "fold/fold_width_angle.h"

#include <algorithm>

#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"

namespace corvane {

namespace {

double vertexWidth(const CSheetMesh& mesh, double widthFactor) {
  // The floor keeps the width positive: a factor of 0 gives 1e-6, while the list still stores the
  // factor 0.
  return std::max(mesh.widthAnisoLength * widthFactor, 1e-6);
}

template <typename T>
void setIfPresent(std::vector<T>& list, int index, const T& value) {
  if (index >= 0 && index < static_cast<int>(list.size())) list[index] = value;
}

}  // namespace

void setFoldWidthAngle(SheetPatch& patch, int foldId, double widthFactor, double angle) {
  if (!patch.mesh) return;
  CSheetMesh& mesh = *patch.mesh;
  const double width = vertexWidth(mesh, widthFactor);
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    if (mesh.vertexFoldId(v) != foldId) continue;
    patch.foldWidth[v.idx()] = width;
    patch.foldAngle[v.idx()] = angle;
  }
  setIfPresent(mesh.foldWidthFactors, foldId, widthFactor);
}

void setSelectedFoldsWidthAngle(SheetPatch& patch, double widthFactor, double angle) {
  if (patch.selectedFolds.empty() || !patch.mesh) return;
  CSheetMesh& mesh = *patch.mesh;
  const double width = vertexWidth(mesh, widthFactor);
  const auto& selected = patch.selectedFolds;
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    const int id = mesh.vertexFoldId(v);
    // Rejecting negative ids first keeps vertices without a single fold out, whatever the
    // selection holds.
    if (id < 0 || std::find(selected.begin(), selected.end(), id) == selected.end()) continue;
    patch.foldWidth[v.idx()] = width;
    patch.foldAngle[v.idx()] = angle;
  }
  for (int id : selected) {
    setIfPresent(mesh.foldWidthFactors, id, widthFactor);
    setIfPresent(patch.foldAngles, id, angle);
  }
}

}  // namespace corvane
