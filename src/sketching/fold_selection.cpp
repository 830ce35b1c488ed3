/*
 * Selects folds of the selected patch with a rectangle and edits the angle and width of the
 * selected ones. The selection is a list of indices into the patch's strokes, shared through the
 * scene, and its first entry stands for the whole selection wherever one value is shown or
 * returned. An edit checks the selection, writes the strokes, copies them to the sheet and then
 * refolds the patch. Angles arrive from the setters in degrees and are stored in radians.
 */
#include "sketching/fold_selection.h"

#include <algorithm>
#include <numbers>

#include "fold/fold_width_angle.h"
#include "meshing/fold_refresh.h"
#include "model/scene.h"
#include "model/sketch_selection.h"
#include "numerics/console.h"
#include "params/sheet_params.h"

namespace corvane {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

bool strictlyInside(const Vec2& p, const Vec2& corner, const Vec2& opposite) {
  // The corners may come in either order: (40, 10) and (20, 30) span x 20 to 40 and y 10 to 30.
  // Points on the edge do not count, so a rectangle without width or height holds nothing.
  const Vec2 low = corner.cwiseMin(opposite), high = corner.cwiseMax(opposite);
  return p.x() > low.x() && p.x() < high.x() && p.y() > low.y() && p.y() < high.y();
}

void showSlidersForSelection(const Scene& scene, const SketchView& view) {
  if (!view.showFoldSliders) return;
  if (scene.selectedFolds.empty()) {
    view.showFoldSliders(false, 0, 0);
    return;
  }
  const FoldStroke& first = scene.folds[scene.selectedPatch][scene.selectedFolds.front()];
  view.showFoldSliders(true, first.angle, first.width);
}

}  // namespace

bool selectFoldsInRect(Scene& scene, const Vec2& corner, const Vec2& opposite, const SheetParams& params,
                       const SketchView& view) {
  if (!requireSelectedPatch(scene)) return false;
  // Stale entries go first, since a multi-selection is extended below and its first entry later
  // indexes the strokes.
  dropStaleFoldSelection(scene);
  if (!params.multiSelect) scene.selectedFolds.clear();
  const CSheetMesh& mesh = *scene.meshes[scene.selectedPatch];
  const int strokes = static_cast<int>(scene.folds[scene.selectedPatch].size());
  bool appended = false;
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    if (!strictlyInside(view.window(mesh.uv(v)), corner, opposite)) continue;
    const int id = mesh.vertexFoldId(v);
    // A vertex may carry no fold id or one beyond the strokes; the ids kept here are used as
    // indices without another check.
    if (id < 0 || id >= strokes) continue;
    // Several vertices can carry the same fold id, and a fold must be listed once.
    if (std::find(scene.selectedFolds.begin(), scene.selectedFolds.end(), id) == scene.selectedFolds.end()) {
      scene.selectedFolds.push_back(id);
      appended = true;
    }
    // Reached only after a vertex with a valid fold, so a single selection takes the first such
    // vertex in mesh order.
    if (!params.multiSelect) break;
  }
  // A rectangle that adds no fold empties the selection, in multi-select too: with folds 2 and 5
  // selected, one around 5 alone leaves none.
  if (!appended) scene.selectedFolds.clear();
  copyFoldSelectionToSheet(scene);
  showSlidersForSelection(scene, view);
  return !scene.selectedFolds.empty();
}

bool getSelectedFoldParams(Scene& scene, double& angle, double& width) {
  dropStaleFoldSelection(scene);
  // On failure `angle` and `width` keep the caller's values.
  if (!hasSelectedPatch(scene) || scene.selectedFolds.empty()) {
    console().err("no patch or fold selected\n");
    return false;
  }
  const FoldStroke& first = scene.folds[scene.selectedPatch][scene.selectedFolds.front()];
  angle = first.angle;
  width = first.width;
  return true;
}

// Needs a selected patch and at least one selected fold, because front() is taken unchecked. An
// empty optional leaves that value of each stroke alone.
void applyToSelectedFolds(Scene& scene, std::optional<double> angle, std::optional<double> width) {
  auto& strokes = scene.folds[scene.selectedPatch];
  for (int id : scene.selectedFolds) {
    if (angle) strokes[id].angle = *angle;
    if (width) strokes[id].width = *width;
  }
  copyFoldSelectionToSheet(scene);
  const FoldStroke& first = strokes[scene.selectedFolds.front()];
  setSelectedFoldsWidthAngle(*scene.sheetPatches[scene.selectedPatch], first.width, first.angle);
}

namespace {

// The selected folds take `angle` and `width` where given, and the next new fold starts from the
// first of them, so that a new stroke folds like the fold edited last.
void editSelectedFolds(Scene& scene, SheetParams& params, std::optional<double> angle, std::optional<double> width) {
  // The strokes are written before they are read back, so a value that was not given comes from
  // the first fold: a width edit also sets currentFoldAngle to that fold's present angle.
  applyToSelectedFolds(scene, angle, width);
  const FoldStroke& first = scene.folds[scene.selectedPatch][scene.selectedFolds.front()];
  params.currentFoldAngle = first.angle;
  params.currentFoldWidth = first.width;
}

}  // namespace

bool setSelectedFoldParams(SheetParams& params, double angleDegrees, double width, Scene& scene) {
  if (!requireSelectedFolds(scene)) return false;
  editSelectedFolds(scene, params, radians(angleDegrees), width);
  refreshSelectedPatch(scene, params, SketchView{},
                       {.pushParams = false, .rebuildInfluence = true, .renderTexture = false});
  return true;
}

bool setSelectedFoldAngle(SheetParams& params, double angleDegrees, Scene& scene, const SketchView& view,
                          RefoldAccuracy accuracy) {
  if (!requireSelectedFolds(scene)) return false;
  editSelectedFolds(scene, params, radians(angleDegrees), std::nullopt);
  // An angle edit refolds with the influence regions kept, whereas the setters that change the
  // width rebuild them.
  refreshSelectedPatch(scene, params, view,
                       {.pushParams = false, .rebuildInfluence = false, .renderTexture = true, .accuracy = accuracy});
  return true;
}

bool setSelectedFoldWidth(SheetParams& params, double width, Scene& scene, const SketchView& view,
                          RefoldAccuracy accuracy) {
  if (!requireSelectedFolds(scene)) return false;
  editSelectedFolds(scene, params, std::nullopt, width);
  refreshSelectedPatch(scene, params, view,
                       {.pushParams = false, .rebuildInfluence = true, .renderTexture = true, .accuracy = accuracy});
  return true;
}

}  // namespace corvane
