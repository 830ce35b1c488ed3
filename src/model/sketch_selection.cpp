/*
 * Guards that sketch operations run before they touch per-patch data. The patch index is checked
 * against the scene's parallel lists first, then the fold ids are checked against that patch's
 * strokes, so code that gets past both may index with them.
 */
#include "model/sketch_selection.h"

#include <algorithm>

#include "model/scene.h"
#include "numerics/console.h"

namespace corvane {

bool hasSelectedPatch(const Scene& scene) {
  const int patch = scene.selectedPatch;
  // The bounds tests must stay ahead of the two pointer tests, which index the lists with patch.
  return patch >= 0 && patch < scene.patchCount() && patch < static_cast<int>(scene.folds.size()) &&
         patch < static_cast<int>(scene.meshes.size()) && patch < static_cast<int>(scene.sheetPatches.size()) &&
         scene.meshes[patch] && scene.sheetPatches[patch];
}

bool requireSelectedPatch(const Scene& scene) {
  if (hasSelectedPatch(scene)) return true;
  console().err("no patch selected\n");
  return false;
}

void dropStaleFoldSelection(Scene& scene) {
  if (!hasSelectedPatch(scene)) {
    scene.selectedFolds.clear();
    return;
  }
  const int strokes = static_cast<int>(scene.folds[scene.selectedPatch].size());
  std::vector<int> kept;
  // With 3 strokes, {2, 5, 2, 0} becomes {2, 0}: 5 is out of range and the second 2 is already
  // kept.
  for (int id : scene.selectedFolds)
    if (id >= 0 && id < strokes && std::find(kept.begin(), kept.end(), id) == kept.end()) kept.push_back(id);
  scene.selectedFolds = std::move(kept);
}

bool requireSelectedFolds(Scene& scene) {
  if (!requireSelectedPatch(scene)) return false;
  dropStaleFoldSelection(scene);
  if (!scene.selectedFolds.empty()) return true;
  console().err("no sketch selected\n");
  return false;
}

void resetSnapPairs(Scene& scene) { scene.snapStart = scene.snapStartSeg = scene.snapEnd = scene.snapEndSeg = -1; }

void copyFoldSelectionToSheet(Scene& scene) {
  if (hasSelectedPatch(scene)) scene.sheetPatches[scene.selectedPatch]->selectedFolds = scene.selectedFolds;
}

}  // namespace corvane
