/*
 * Judges by patch index and stroke count whether the scene's working graph still belongs to a
 * patch, and rebuilds it when it does not.
 */
#include "meshing/working_graph.h"

#include <vector>

#include "meshing/patch_graph.h"
#include "model/scene.h"
#include "model/sketch_selection.h"

namespace corvane {

bool workingGraphFits(int patch, const Scene& scene, size_t pendingStrokes) {
  if (patch < 0 || patch >= static_cast<int>(scene.folds.size()) || scene.graphPatch != patch) return false;
  // Compares counts only: a stroke whose points moved still fits.
  const size_t strokes = scene.folds[patch].size();
  return strokes >= pendingStrokes && scene.foldEdges.size() == strokes - pendingStrokes;
}

bool ensureWorkingGraph(int patch, Scene& scene, size_t pendingStrokes) {
  if (patch < 0 || patch >= static_cast<int>(scene.folds.size()) || patch >= static_cast<int>(scene.outlines.size()) ||
      workingGraphFits(patch, scene, pendingStrokes))
    return false;
  auto& strokes = scene.folds[patch];
  // With 5 strokes and 1 pending, 4 are kept; with more pending than strokes, none are.
  const size_t kept = strokes.size() > pendingStrokes ? strokes.size() - pendingStrokes : 0;
  std::vector<FoldStroke> pending(strokes.begin() + kept, strokes.end());
  strokes.resize(kept);
  buildPatchGraph(patch, scene);
  // Put back at the end in their old order, so every fold id stays the same.
  strokes.insert(strokes.end(), pending.begin(), pending.end());
  resetSnapPairs(scene);
  return true;
}

}  // namespace corvane
