/*
 * Tests a new hole loop against the selected patch, first on the points as given and then in its
 * stored, resampled form, and re-meshes the patch with it. The loop joins the patch's outlines
 * before the last two steps, so each of their failure paths takes it off again.
 */
#include "sketching/patch_hole.h"

#include "meshing/fold_refresh.h"
#include "meshing/patch_sheet.h"
#include "model/scene.h"
#include "model/sketch_selection.h"
#include "numerics/console.h"
#include "numerics/hole_loops.h"
#include "numerics/polyline_ops.h"

namespace corvane {

namespace {

bool refuse(const char* why, int patch) {
  console().errf("the hole %s patch %d\n", why, patch);
  return false;
}

}  // namespace

bool addHoleToSelectedPatch(const Polyline& hole, Scene& scene, const SheetParams& params, const SketchView& view) {
  if (!requireSelectedPatch(scene)) return false;
  const int patch = scene.selectedPatch;
  if (hole.size() < 3) {
    console().err("a hole needs at least three points\n");
    return false;
  }
  if (polylineCrossesItself(hole, true)) {
    console().err("the hole's outline crosses itself\n");
    return false;
  }
  auto& loops = scene.outlines[patch];
  for (const Polyline& loop : loops)
    if (polylinesMeet(hole, true, loop, true)) return refuse("meets the outline or another hole of", patch);
  // The hole meets no loop by now, so it lies wholly on one side of each and one point decides for
  // all.
  if (!insideRegion(loops, hole.front())) return refuse("lies outside", patch);
  for (const FoldStroke& fold : scene.folds[patch]) {
    if (polylinesMeet(hole, true, fold.points, fold.closed)) return refuse("crosses a fold of", patch);
    if (!fold.points.empty() && insideLoop(hole, fold.points.front())) return refuse("holds a fold of", patch);
  }

  // Hole loops are kept closed: the graph builds take the repeated first point off again.
  Polyline loop = hole;
  // The repeated point also gets the closing side resampled: a triangle goes in as four points.
  loop.push_back(hole.front());
  if (!resamplePolyline(scene.reso, loop)) return false;
  loops.push_back(std::move(loop));
  // A loop drawn round an existing hole passes the tests above, so the loops are checked together
  // here.
  if (const std::string problem = holeLoopProblem(loops, loops.size() - 1); !problem.empty()) {
    loops.pop_back();
    console().errf("%s\n", problem.c_str());
    return false;
  }
  if (buildPatchSheet(scene, patch, params) <= 0) {
    loops.pop_back();
    // The working graph may already include the hole; with no patch as its owner it is rebuilt
    // before its next use.
    scene.graphPatch = -1;
    return false;
  }
  refreshSelectedPatch(scene, params, view, {.pushParams = true, .rebuildInfluence = true, .renderTexture = true});
  return true;
}

}  // namespace corvane
