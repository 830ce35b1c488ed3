/*
 * Writes parameter values into the fold strokes of the selected patch, or anisotropy lengths into
 * its mesh, and then refreshes that patch. Commands on every fold share one template that takes
 * the change as a callable and has the refresh push the parameters. The command on the selected
 * folds goes through applyToSelectedFolds, which has already handed the values to the sheet patch,
 * so its refresh does not push them.
 */
#include "sketching/fold_bulk.h"

#include <algorithm>
#include <numbers>

#include "meshing/fold_refresh.h"
#include "model/scene.h"
#include "model/sketch_selection.h"
#include "params/sheet_params.h"
#include "sketching/fold_selection.h"

namespace corvane {

namespace {

// Sharpness and width run opposite ways: allSharp 0.3 gives width 0.7, while 1.5 gives -0.5, which
// is raised to 0.
double hintWidth(const SheetParams& params) { return std::clamp(1 - params.allSharp, 0.0, 1.0); }

// The limit is applied in degrees, before the conversion: 270 becomes 180 and then pi.
double hintAngle(const SheetParams& params) {
  return std::clamp(params.allBend, -180.0, 180.0) * std::numbers::pi / 180;
}

// Changes every fold stroke of the selected patch with `change`, then refreshes.
template <typename Change>
bool changeAllFolds(Scene& scene, const SheetParams& params, const SketchView& view, bool rebuildInfluence,
                    Change change) {
  if (!hasSelectedPatch(scene)) return false;
  for (FoldStroke& stroke : scene.folds[scene.selectedPatch]) change(stroke);
  refreshSelectedPatch(scene, params, view, {.pushParams = true, .rebuildInfluence = rebuildInfluence});
  return true;
}

}  // namespace

bool setAllFoldHintParam(Scene& scene, const SheetParams& params, const SketchView& view) {
  return changeAllFolds(scene, params, view, true, [&](FoldStroke& stroke) {
    stroke.width = hintWidth(params);
    stroke.angle = hintAngle(params);
  });
}

bool setSelectFoldHintParam(Scene& scene, const SheetParams& params, const SketchView& view) {
  if (!hasSelectedPatch(scene)) return false;
  // applyToSelectedFolds indexes the strokes by these ids and reads the first one, so stale ids
  // and an empty list must be ruled out here.
  dropStaleFoldSelection(scene);
  if (scene.selectedFolds.empty()) return false;
  applyToSelectedFolds(scene, hintAngle(params), hintWidth(params));
  refreshSelectedPatch(scene, params, view, {.pushParams = false, .rebuildInfluence = true});
  return true;
}

bool scaleAllFoldAng(Scene& scene, const SheetParams& params, const SketchView& view) {
  return changeAllFolds(scene, params, view, false, [&](FoldStroke& stroke) {
    // Works on the current angle, so calls compound: at scale 1.5, pi/2 becomes 3pi/4 and then
    // 9pi/8, limited to pi. Scaling back does not undo the limit.
    stroke.angle = std::clamp(stroke.angle * params.allBendScale, -std::numbers::pi, std::numbers::pi);
  });
}

bool setAllFoldWidth(Scene& scene, const SheetParams& params, const SketchView& view) {
  return changeAllFolds(scene, params, view, true, [&](FoldStroke& stroke) { stroke.width = hintWidth(params); });
}

bool updateAnisotropy(const SheetParams& params, Scene& scene, const SketchView& view) {
  if (!requireSelectedPatch(scene)) return false;
  CSheetMesh& mesh = *scene.meshes[scene.selectedPatch];
  // Both lengths start from baseLength and not from their last values, so repeating the command
  // with the same parameters changes nothing.
  mesh.patternAnisoLength = mesh.baseLength * params.patternAniso;
  mesh.widthAnisoLength = std::max(mesh.patternAnisoLength * params.widthAniso, 1e-6);
  refreshSelectedPatch(scene, params, view, {.pushParams = true, .rebuildInfluence = true});
  return true;
}

}  // namespace corvane
