/*
 * Builds a crease pattern's patches in a Scene of their own and then moves them behind the
 * design's patches. Reading, pattern extraction, mesh planning and building each return false on
 * failure, and all of them come before the first append, so a failure leaves the design's lists
 * untouched. The scene keeps one list per kind of patch data, tied together by the patch index, so
 * both steps must extend these lists in step.
 */
#include <algorithm>
#include <iterator>

#include "fold/deformation.h"
#include "foldformat/crease_mesh_plan.h"
#include "foldformat/crease_pattern.h"
#include "foldformat/fold_document.h"
#include "foldformat/fold_file.h"
#include "meshing/patch_sheet.h"
#include "model/fold_params.h"
#include "model/scene.h"
#include "model/sewing_border.h"
#include "model/workbench.h"
#include "numerics/console.h"

namespace corvane {

namespace {

// Builds the patches in a scene of their own, meshed and folded.
bool buildCreasePatches(const std::vector<CreasePatch>& patches, const CreaseMeshPlan& plan, const SheetParams& params,
                        const std::string& path, Scene& built) {
  // buildPatchSheet gets only the scene and an index, so the patch's resolution, outline, folds
  // and arcs must be in place before it runs.
  for (size_t i = 0; i < patches.size(); ++i) {
    built.reso = plan.resos[i];
    // Resampling changes the strokes, so it works on a copy of the const input.
    std::vector<FoldStroke> folds = patches[i].folds;
    for (FoldStroke& fold : folds)
      if (!resampleFoldStroke(fold, built.reso)) {
        console().errf("%s: patch %zu: a fold is too long to resample\n", path.c_str(), i);
        return false;
      }
    built.outlines.push_back(patches[i].loops);
    built.folds.push_back(std::move(folds));
    // An empty entry keeps sewingArcs aligned with the other lists.
    built.sewingArcs.emplace_back();
    const int patch = static_cast<int>(i);
    if (buildPatchSheet(built, patch, params) == 0) {
      console().errf("%s: patch %zu could not be meshed\n", path.c_str(), i);
      return false;
    }
    attachEmptyBaseGeometry(built, patch);
    // built.reso is overwritten in the next pass, so the mesh records its own value here.
    built.meshes[patch]->reso = built.reso;
  }
  // A patch without folds is skipped, and deformPatch runs only after pushFoldParams has
  // succeeded.
  for (int i = 0; i < built.patchCount(); ++i)
    if (!built.folds[i].empty() && pushFoldParams(i, built)) deformPatch(*built.sheetPatches[i], params, true);
  return true;
}

template <typename List>
void appendAll(List& to, List& from) {
  std::move(from.begin(), from.end(), std::back_inserter(to));
}

}  // namespace

bool importFoldFile(Workbench& workbench, const std::string& path) {
  FoldDocument document;
  if (!readFoldDocument(path, document)) return false;
  std::vector<CreasePatch> patches;
  std::string problem;
  if (!creasePatches(document, workbench.sheetParams.creaseFoldRatio, patches, problem)) {
    console().errf("%s: %s\n", path.c_str(), problem.c_str());
    return false;
  }
  CreaseMeshPlan plan;
  if (!planCreaseMeshes(patches, workbench.sheetParams.meshReso, plan, problem)) {
    console().errf("%s: %s\n", path.c_str(), problem.c_str());
    return false;
  }
  Scene built;
  if (!buildCreasePatches(patches, plan, workbench.sheetParams, path, built)) return false;

  // Only a pattern built whole joins the design.
  Scene& scene = *workbench.scene;
  const int first = scene.patchCount();
  // Counted before the move, which empties the inner lists: afterwards the sum would be 0.
  size_t folds = 0;
  for (const auto& list : built.folds) folds += list.size();
  appendAll(scene.outlines, built.outlines);
  appendAll(scene.folds, built.folds);
  appendAll(scene.sewingArcs, built.sewingArcs);
  appendAll(scene.meshes, built.meshes);
  appendAll(scene.sheetPatches, built.sheetPatches);
  appendAll(scene.baseGeometries, built.baseGeometries);
  scene.reso = built.reso;
  scene.graphPatch = -1;  // the working graph belongs to no patch of this scene
  scene.selectedPatch = first;
  resetSceneSelection(scene);
  rebuildSewing(scene);
  console().outf("%s: %zu patch%s, %zu fold%s\n", path.c_str(), patches.size(), patches.size() == 1 ? "" : "es", folds,
                 folds == 1 ? "" : "s");
  return true;
}

}  // namespace corvane
