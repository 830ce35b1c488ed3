/*
 * Re-deforms sheet patches when folds or settings change, either just the selected one or all that
 * exist. For the selected patch the fold parameters are pushed before the deformation, which would
 * otherwise run on the old ones.
 */
#include "scene/fold_refresh.h"

#include "fold/deformation.h"
#include "scene/fold_params.h"
#include "scene/scene.h"
#include "scene/sketch_selection.h"
#include "scene/sketch_view.h"

namespace corvane {

void refreshSelectedPatch(Scene& scene, const SheetParams& params, const SketchView& view, FoldRefresh steps) {
  if (!hasSelectedPatch(scene)) return;
  if (steps.pushParams) pushFoldParams(scene.selectedPatch, scene);
  deformPatch(*scene.sheetPatches[scene.selectedPatch], params, steps.rebuildInfluence);
  if (steps.renderTexture) renderTextureIfShown(view);
}

void deformEveryPatch(Scene& scene, const SheetParams& params) {
  for (const auto& patch : scene.sheetPatches)
    if (patch) deformPatch(*patch, params, true);
}

}  // namespace corvane
