/*
 * Runs the fold deformation again after folds, parameters or mesh resolution change. Re-meshing
 * builds a new sheet for the selected patch and then passes through the same refresh as any other
 * fold change. The sweep over all patches calls the deformation directly, without handing over
 * fold parameters or rendering the texture.
 */
#include "meshing/fold_refresh.h"

#include "fold/deformation.h"
#include "meshing/patch_graph.h"
#include "meshing/patch_sheet.h"
#include "model/fold_params.h"
#include "model/scene.h"
#include "model/sketch_selection.h"
#include "model/sketch_view.h"
#include "numerics/console.h"
#include "numerics/progress.h"
#include "params/sheet_params.h"

namespace corvane {

void refreshSelectedPatch(Scene& scene, const SheetParams& params, const SketchView& view, FoldRefresh steps) {
  if (!hasSelectedPatch(scene)) return;
  // Has to precede the deformation, which would otherwise fold with the angles and widths handed
  // over earlier.
  if (steps.pushParams) pushFoldParams(scene.selectedPatch, scene);
  deformPatch(*scene.sheetPatches[scene.selectedPatch], params, steps.rebuildInfluence, steps.accuracy);
  if (steps.renderTexture) renderTextureIfShown(view);
}

bool applyResolution(const SheetParams& params, Scene& scene, const SketchView& view) {
  if (scene.selectedPatch < 0) {
    console().err("no patch selected\n");
    return false;
  }
  scene.reso = params.meshReso;
  // Copied before the rebuild and restored on success and failure alike.
  const std::vector<int> selectedFolds = scene.selectedFolds;
  buildOutlineGraph(scene.selectedPatch, scene);
  const bool built = buildPatchSheet(scene, scene.selectedPatch, params) > 0;
  // A new sheet patch starts without fold angles: hand them over and fold again.
  if (built) refreshSelectedPatch(scene, params, view, {});
  scene.selectedFolds = selectedFolds;
  return built;
}

bool deformEveryPatch(Scene& scene, const SheetParams& params) {
  ProgressScope scope("folding");
  const size_t count = scene.sheetPatches.size();
  bool every = true;
  for (size_t i = 0; i < count; ++i) {
    // An empty slot is skipped and does not count as a failure, so a scene without sheets returns
    // true.
    if (scene.sheetPatches[i] && !deformPatch(*scene.sheetPatches[i], params, true)) every = false;
    progress().step(double(i + 1) / count);
  }
  return every;
}

}  // namespace corvane
