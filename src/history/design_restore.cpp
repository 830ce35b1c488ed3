/*
 * Puts a captured design back into the workbench, rebuilding just the patches that need it. The
 * design is compared with a fresh capture of the open one, and each patch to rebuild is built in a
 * scratch scene of its own. Once all of them have succeeded, kept and built patches are moved into
 * a new scene in the design's order. Selection and seams come last, as they refer to the finished
 * patches.
 */
#include "history/design_restore.h"

#include <algorithm>
#include <utility>

#include "fold/deformation.h"
#include "mesh/apply_base.h"
#include "meshing/patch_sheet.h"
#include "model/fold_params.h"
#include "model/scene.h"
#include "model/sewing_border.h"
#include "model/workbench.h"
#include "numerics/progress.h"

namespace corvane {

namespace {

// Builds the patch of `record` as the only patch of `scratch`: its sheet, base placement and
// folded shape.
bool buildRecordedPatch(const PatchRecord& record, const SheetParams& params, Scene& scratch) {
  scratch.outlines.push_back(record.outline);
  scratch.folds.push_back(record.folds);
  scratch.sewingArcs.push_back(record.sewingArcs);
  // Set before the build, which is given this scratch scene.
  if (record.hasSheet) scratch.reso = record.reso;
  if (buildPatchSheet(scratch, 0, params) == 0) return false;
  CSheetMesh& mesh = attachEmptyBaseGeometry(scratch, 0);
  // A record without a sheet still gets a built one with empty base geometry, but no grid or folds
  // are applied.
  if (!record.hasSheet) return true;
  mesh.reso = record.reso;
  mesh.patternAnisoLength = record.patternAnisoLength;
  mesh.widthAnisoLength = record.widthAnisoLength;
  if (!record.baseGrid.empty()) {
    *scratch.baseGeometries[0] = record.baseGrid;
    applyBase(mesh);
  }
  // The sheet's build may tidy what it was given (a hole loop closed again); the records stay
  // exactly those captured.
  scratch.outlines[0] = record.outline;
  scratch.folds[0] = record.folds;
  scratch.sewingArcs[0] = record.sewingArcs;
  // Folding follows the base placement. With no folds, or when pushFoldParams returns false, the
  // patch stays as placed and still counts as built.
  if (!record.folds.empty() && pushFoldParams(0, scratch)) deformPatch(*scratch.sheetPatches[0], params, true);
  return true;
}

// Moves patch `from` of `source` to the end of `target`'s lists.
void movePatch(Scene& source, int from, Scene& target) {
  // The lists grow together, so one index means the same patch in each. The source keeps its
  // emptied slots, so the indices of its other patches do not shift.
  target.outlines.push_back(std::move(source.outlines[from]));
  target.folds.push_back(std::move(source.folds[from]));
  target.sewingArcs.push_back(std::move(source.sewingArcs[from]));
  target.meshes.push_back(std::move(source.meshes[from]));
  target.sheetPatches.push_back(std::move(source.sheetPatches[from]));
  target.baseGeometries.push_back(std::move(source.baseGeometries[from]));
}

// Guards against short lists as well as null entries. A patch with equal records but an incomplete
// sheet is rebuilt.
bool hasWholeSheet(const Scene& scene, int patch) {
  return patch < static_cast<int>(scene.meshes.size()) && scene.meshes[patch] &&
         patch < static_cast<int>(scene.sheetPatches.size()) && scene.sheetPatches[patch] &&
         patch < static_cast<int>(scene.baseGeometries.size()) && scene.baseGeometries[patch];
}

void restoreSelection(const DesignSnapshot& design, Scene& scene) {
  scene.reso = design.reso;
  const int count = scene.patchCount();
  // An index past the end falls back to patch 0, or to -1 when there are no patches: with 2
  // patches, 5 becomes 0. A captured -1 stays -1.
  scene.selectedPatch = design.selectedPatch < count ? design.selectedPatch : (count > 0 ? 0 : -1);
  scene.selectedFolds.clear();
  if (scene.selectedPatch >= 0)
    for (int fold : design.selectedFolds)
      if (fold >= 0 && fold < static_cast<int>(scene.folds[scene.selectedPatch].size()))
        scene.selectedFolds.push_back(fold);
  if (!design.hasSewing) {
    scene.sewing.reset();
    return;
  }
  // The rebuild may leave no sewing, hence the second test. The captured seams and weights then
  // replace whatever it set up.
  if (!scene.sewing) rebuildSewing(scene);
  if (!scene.sewing) return;
  scene.sewing->seams = design.seams;
  scene.sewing->edgeWeights = design.seamEdgeWeights;
}

}  // namespace

bool restoreDesign(Workbench& workbench, const DesignSnapshot& design) {
  Scene& scene = *workbench.scene;
  const DesignSnapshot current = captureDesign(scene, workbench.sheetParams);
  SheetParams params = design.params;
  params.pickParam = workbench.sheetParams.pickParam;
  params.paramBrush = workbench.sheetParams.paramBrush;

  const int count = static_cast<int>(design.patches.size());
  // Patches are compared by position. Going from A, B, C back to B, C compares A with B and B with
  // C, so both are rebuilt if their records differ.
  std::vector<bool> kept(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    kept[i] = i < static_cast<int>(current.patches.size()) && samePatch(current.patches[i], design.patches[i]) &&
              hasWholeSheet(scene, i);
  // Changed patches are built aside first: should one fail, nothing of the open design was touched.
  std::vector<Scene> built(static_cast<size_t>(count));
  int toBuild = 0;
  for (int i = 0; i < count; ++i) toBuild += kept[i] ? 0 : 1;
  ProgressScope scope("restoring");
  int done = 0;
  for (int i = 0; i < count; ++i) {
    if (kept[i]) continue;
    progress().step(double(done++) / std::max(toBuild, 1));
    if (!buildRecordedPatch(design.patches[i], params, built[i])) {
      for (Scene& aside : built) clearScene(aside);
      return false;
    }
  }

  // The count matters too: with 3 open patches and a design of the first 2, nothing needs
  // building, yet the third must go.
  const bool samePatches = toBuild == 0 && count == scene.patchCount();
  workbench.sheetParams = params;
  if (samePatches) {
    // Only parameters, seams or the selection differ: the sheets stay.
    const bool selectionMoved = scene.selectedPatch != design.selectedPatch;
    // Dropping the sewing makes restoreSelection rebuild it once the new patch is selected.
    if (selectionMoved) scene.sewing.reset();
    restoreSelection(design, scene);
    return true;
  }
  // The open scene is taken apart from here on, which is why each build had to succeed first. A
  // kept patch comes from its own index, a built one from index 0 of its scratch scene.
  Scene restored;
  for (int i = 0; i < count; ++i) movePatch(kept[i] ? scene : built[i], kept[i] ? i : 0, restored);
  for (Scene& aside : built) clearScene(aside);
  clearScene(scene);
  scene = std::move(restored);
  restoreSelection(design, scene);
  return true;
}

}  // namespace corvane
