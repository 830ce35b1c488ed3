/*
 * Adds a drawn stroke to the selected patch as one or more folds, deletes the selected folds, or
 * empties the patch of folds and sewing. A stroke is mapped from window to design coordinates and
 * clipped to the outline; each piece is snapped into the working graph, and the sheet is rebuilt
 * from that graph before the new folds get their angle and width. The stroke list, the graph's
 * fold edges and the selection all use the fold id as index, so a change to one must be matched in
 * the others.
 */
#include "sketching/fold_sketch.h"

#include <algorithm>
#include <numbers>

#include "meshing/fold_refresh.h"
#include "meshing/patch_graph.h"
#include "meshing/patch_sheet.h"
#include "meshing/working_graph.h"
#include "model/fold_params.h"
#include "model/scene.h"
#include "model/sketch_selection.h"
#include "numerics/console.h"
#include "numerics/polyline_ops.h"
#include "numerics/region_clip.h"
#include "params/param_table.h"
#include "params/sheet_params.h"
#include "sketching/fold_snap.h"

namespace corvane {

namespace {

bool foldParamsInRange(const SheetParams& params) {
  // The angle is compared in radians and turned into degrees only for the message.
  if (!kFoldAngleRange.contains(params.currentFoldAngle)) {
    console().errf("fold angle %g is outside [-180, 180] degrees\n", params.currentFoldAngle * 180 / std::numbers::pi);
    return false;
  }
  if (!kFoldWidthRange.contains(params.currentFoldWidth)) {
    console().errf("fold width %g is outside [0, 1]\n", params.currentFoldWidth);
    return false;
  }
  return true;
}

}  // namespace

bool addFoldStroke(const Polyline& windowStroke, Scene& scene, bool closed, const SheetParams& params,
                   const SketchView& view) {
  if (!requireSelectedPatch(scene) || !foldParamsInRange(params)) return false;
  const int patch = scene.selectedPatch;
  Polyline points;
  // A stroke of fewer than two points leaves the list empty. It then skips the region tests,
  // passes through the loop below as a single empty piece, and is dropped if snapping leaves it
  // without points.
  if (windowStroke.size() >= 2) {
    redrawWithoutFoldHint(view);
    for (const Vec2& point : windowStroke) points.push_back(view.design(point));
  }
  if (!points.empty() && !strokeReachesRegion(points, scene.outlines[patch])) {
    console().errf("the fold stroke misses patch %d: it has no point on it\n", patch);
    resetSnapPairs(scene);
    return false;
  }
  // An open stroke keeps its parts inside the patch, each a fold; a loop reaching out of the patch
  // would take the outside into the patch's mesh.
  const std::vector<ClippedPiece> pieces = points.empty()
                                               ? std::vector<ClippedPiece>{{}}
                                               : strokePartsInRegion(points, closed, scene.outlines[patch], scene.reso);
  if (pieces.empty()) {
    if (closed)
      console().errf("a closed fold must lie inside its patch: this one leaves patch %d\n", patch);
    else
      console().errf("the fold stroke misses patch %d: it has no point on it\n", patch);
    resetSnapPairs(scene);
    return false;
  }
  auto& strokes = scene.folds[patch];
  const size_t firstNew = strokes.size();
  // False when the whole stroke lies inside the patch; the snap pairs found while drawing are then
  // used as they are.
  const bool cut = pieces.size() > 1 || pieces[0].startCut || pieces[0].endCut;
  for (size_t k = 0; k < pieces.size(); ++k) {
    const ClippedPiece& piece = pieces[k];
    // Ends made by the cut snap onto the outline; the stroke's own ends snap as they did while it
    // was drawn, looked up again once an earlier piece has changed the graph.
    if (cut && (piece.startCut || k > 0)) snapQuery(scene, view.window(piece.points.front()), true, view);
    // Take a stroke that leaves the patch and comes back to end inside. Its first piece keeps the
    // drawn start and looks up its cut end; its second looks up both ends, the last one at the
    // stroke's own final window point, since that end was not cut.
    if (cut && (piece.endCut || k > 0))
      snapQuery(scene, piece.endCut ? view.window(piece.points.back()) : windowStroke.back(), false, view);
    // snapFoldIntoGraph receives only the patch and the scene, so the stroke must be in the
    // scene's list before the call. The outcome is read back from the same entry: no points means
    // no fold.
    strokes.emplace_back();
    strokes.back().points = piece.points;
    strokes.back().closed = closed;
    snapFoldIntoGraph(patch, scene);
    // Keeps one piece's snaps from serving the next. It also discards the pairs found while
    // drawing, which is why later pieces query both ends again.
    resetSnapPairs(scene);
    if (strokes.back().points.empty()) strokes.pop_back();
  }

  bool added = false;
  if (strokes.size() > firstNew && rebuildSheetFromGraph(scene, patch, params) > 0) {
    scene.selectedFolds.clear();
    // With 3 old folds and 2 new pieces, firstNew is 3 and folds 3 and 4 become the selection,
    // replacing the former one.
    for (size_t id = firstNew; id < strokes.size(); ++id) {
      strokes[id].angle = params.currentFoldAngle;
      strokes[id].width = params.currentFoldWidth;
      scene.selectedFolds.push_back(static_cast<int>(id));
    }
    copyFoldSelectionToSheet(scene);
    refreshSelectedPatch(scene, params, view, {.pushParams = true, .rebuildInfluence = true, .renderTexture = false});
    added = true;
  } else if (strokes.size() > firstNew) {
    // The old sheet stays: so must the old fold list. The graph still holds the strokes' edges and
    // is rebuilt on its next use.
    strokes.resize(firstNew);
    scene.graphPatch = -1;
  }
  // The refresh above leaves the texture out, so it is rendered here, also when the rebuild failed
  // and no fold was added.
  renderTextureIfShown(view);
  return added;
}

bool deleteSelectedFolds(const SheetParams& params, Scene& scene, const SketchView& view) {
  if (!requireSelectedFolds(scene)) return false;
  const int patch = scene.selectedPatch;
  // The graph must be in place before any stroke is removed, because its fold edges are filtered
  // below by the same ids as the strokes.
  ensureWorkingGraph(patch, scene);
  const auto selected = [&](size_t id) {
    return std::find(scene.selectedFolds.begin(), scene.selectedFolds.end(), static_cast<int>(id)) !=
           scene.selectedFolds.end();
  };
  auto& strokes = scene.folds[patch];
  std::vector<FoldStroke> keptStrokes;
  for (size_t id = 0; id < strokes.size(); ++id)
    if (!selected(id)) keptStrokes.push_back(std::move(strokes[id]));
  // The same filter on both lists keeps them in line: deleting fold 1 of 0 to 3 turns folds 2 and
  // 3 into 1 and 2 in each.
  std::vector<IndexPair> keptEdges;
  for (size_t id = 0; id < scene.foldEdges.size(); ++id)
    if (!selected(id)) keptEdges.push_back(scene.foldEdges[id]);
  strokes = std::move(keptStrokes);
  scene.foldEdges = std::move(keptEdges);

  const bool rebuilt = rebuildSheetFromGraph(scene, patch, params) > 0;
  // The filter above reads this list, so it is emptied only afterwards; the old ids no longer
  // match the renumbered strokes.
  scene.selectedFolds.clear();
  copyFoldSelectionToSheet(scene);
  refreshSelectedPatch(scene, params, view, {.pushParams = true, .rebuildInfluence = true, .renderTexture = true});
  return rebuilt;
}

bool clearInput(Scene& scene) {
  if (!requireSelectedPatch(scene)) return false;
  const int patch = scene.selectedPatch;
  // The marks go first because the sheet patch is set up from this mesh in the next step.
  scene.meshes[patch]->resetFoldMarks();
  SheetPatch& sheet = *scene.sheetPatches[patch];
  sheet.setupFromMesh();
  scene.folds[patch].clear();
  if (patch < static_cast<int>(scene.sewingArcs.size())) scene.sewingArcs[patch].clear();
  // Only the seams go; the collected border stays, whereas clearSewing discards the whole sewing
  // state.
  if (scene.sewing) scene.sewing->seams.clear();
  scene.selectedFolds.clear();
  buildOutlineGraph(patch, scene);
  // The sheet patch would otherwise keep the removed folds' angles and fold with them again.
  pushFoldParams(patch, scene);
  return true;
}

}  // namespace corvane
