/*
 * Empties the scene and finds the selected patch's mesh. clearScene ends with resetSceneSelection,
 * so no fold, snap or edit index outlives the lists.
 */
#include "model/scene.h"

#include <utility>

namespace corvane {

void resetSceneSelection(Scene& scene) {
  scene.selectedFolds.clear();
  scene.snapStart = scene.snapStartSeg = scene.snapEnd = scene.snapEndSeg = -1;
  scene.editIndex = scene.editPoint = scene.editKind = -1;
  scene.editPolyline.clear();
  scene.editPreview.clear();
  scene.editDetails.clear();
}

void clearScene(Scene& scene) {
  // Sheet patches refer to their meshes: release them first.
  for (auto& patch : scene.sheetPatches) patch.reset();
  scene.meshes.clear();
  scene.sheetPatches.clear();
  scene.baseGeometries.clear();
  scene.outlines.clear();
  scene.folds.clear();
  scene.sewingArcs.clear();
  scene.sewing.reset();
  scene.selectedPatch = -1;
  // The graph's nodes and edges stay in place; with -1 here, workingGraphFits rejects them for
  // every patch.
  scene.graphPatch = -1;
  scene.borderIndex.clear();
  resetSceneSelection(scene);
}

const CSheetMesh* selectedMesh(const Scene& scene) {
  const int patch = scene.selectedPatch;
  if (patch < 0 || patch >= static_cast<int>(scene.meshes.size())) return nullptr;
  return scene.meshes[patch].get();
}

// as_const picks the const overload, without which this would call itself; the cast only restores
// the access the caller already had.
CSheetMesh* selectedMesh(Scene& scene) { return const_cast<CSheetMesh*>(selectedMesh(std::as_const(scene))); }

}  // namespace corvane
