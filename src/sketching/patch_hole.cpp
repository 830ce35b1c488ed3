#include "sketching/patch_hole.h"

#include "meshing/fold_refresh.h"
#include "meshing/patch_sheet.h"
#include "model/scene.h"
#include "model/sketch_selection.h"
#include "numerics/console.h"
#include "numerics/polyline_ops.h"
#include "numerics/region_clip.h"
#include "numerics/segment_geometry.h"

namespace corvane {

namespace {

// Whether a side of the closed loop `a` meets a segment of `b` (closed when `bClosed`).
bool loopMeets(const Polyline& a, const Polyline& b, bool bClosed) {
  const size_t bSegments = bClosed ? b.size() : b.size() - 1;
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < bSegments && b.size() >= 2; ++j)
      if (segmentsMeet(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
  return false;
}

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
    if (loopMeets(hole, loop, true)) return refuse("meets the outline or another hole of", patch);
  if (!insideRegion(loops, hole.front())) return refuse("lies outside", patch);
  for (const FoldStroke& fold : scene.folds[patch]) {
    if (loopMeets(hole, fold.points, fold.closed)) return refuse("crosses a fold of", patch);
    if (!fold.points.empty() && insideLoop(hole, fold.points.front())) return refuse("holds a fold of", patch);
  }

  Polyline loop = hole;
  loop.push_back(hole.front());
  if (!resamplePolyline(scene.reso, loop)) return false;
  loop.pop_back();
  loops.push_back(std::move(loop));
  if (buildPatchSheet(scene, patch, params) <= 0) {
    loops.pop_back();
    scene.graphPatch = -1;
    return false;
  }
  refreshSelectedPatch(scene, params, view, {.pushParams = true, .rebuildInfluence = true, .renderTexture = true});
  return true;
}

}  // namespace corvane
