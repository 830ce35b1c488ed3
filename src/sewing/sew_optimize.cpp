// The sew optimisation of the selected patch.

#include "mesh/sheet_mesh.h"
#include "meshing/fold_refresh.h"
#include "meshing/patch_sheet.h"
#include "model/fold_params.h"
#include "model/scene.h"
#include "numerics/console.h"
#include "numerics/dump_files.h"
#include "numerics/polyline_ops.h"
#include "numerics/progress.h"
#include "sewing/border_reshape.h"
#include "sewing/seam_arcs.h"
#include "sewing/seam_pairing.h"
#include "sewing/seam_resample.h"
#include "sewing/sewing.h"

namespace corvane {

namespace {

// Seams marked on an earlier border may name positions the current border does not have.
void dropSeamsOffBorder(SewingState& state) {
  const int n = static_cast<int>(state.boundary.size());
  std::vector<Seam> kept;
  for (size_t i = 0; i < state.seams.size(); ++i) {
    if (seamOnBorder(state.seams[i], n))
      kept.push_back(state.seams[i]);
    else
      console().errf("seam %d names no point of the sewing border and was dropped\n", static_cast<int>(i));
  }
  state.seams = std::move(kept);
}


double signedUvArea(const CSheetMesh& mesh) {
  double area = 0;
  for (auto f : mesh.faces()) {
    Polyline corners;
    for (auto v : mesh.fv_range(f)) corners.push_back(mesh.uv(v));
    area += loopSignedArea(corners);
  }
  return area;
}

// The loop through the mesh's lowest-indexed border vertex is a hole's border when a fold node on
// a hole was numbered first. A hole's border runs against the faces' orientation; making it the
// outer outline would lose the patch's outline.
bool isHoleBorder(const Polyline& boundary, const CSheetMesh& mesh) {
  return loopSignedArea(boundary) * signedUvArea(mesh) < 0;
}

}  // namespace

bool optimizeSewing(Scene& scene, const SheetParams& params, const std::string& dumpFolder) {
  const int patch = scene.selectedPatch;
  if (patch < 0 || patch >= static_cast<int>(scene.meshes.size()) || patch >= scene.patchCount()) {
    console().err("no patch selected\n");
    return false;
  }
  if (!scene.sewing) {
    console().err("no sewing border: select the patch again to collect it\n");
    return false;
  }
  SewingState& state = *scene.sewing;
  if (state.boundary.size() < 3) {
    console().err("the sewing border has fewer than three points\n");
    return false;
  }
  if (isHoleBorder(state.boundary, *scene.meshes[patch])) {
    console().err("the sewing border is the border of a hole; the outline is left as it is\n");
    return false;
  }
  ProgressScope scope("sewing");
  dropSeamsOffBorder(state);
  computeEdgeWeights(state);
  if (!reshapeBorder(state, dumpFilePath(dumpFolder, kSewMatrixFile))) return false;
  progress().step(0.3);
  resampleSeams(state, scene.meshes[patch]->reso);

  // A sheet that cannot be rebuilt stays as it was: so do the outline and the arcs it was made from.
  scene.sewingArcs.resize(scene.outlines.size());
  const std::vector<Polyline> oldLoops = scene.outlines[patch];
  const std::vector<Polyline> oldArcs = scene.sewingArcs[patch];
  auto& loops = scene.outlines[patch];
  if (loops.empty()) loops.emplace_back();
  loops[0] = state.boundary;
  // The arcs come from the seams' pairs; without seams those sewn by hand stay.
  if (!state.seams.empty()) scene.sewingArcs[patch] = sewingArcsFromPairs(state.boundary, pairSeamPoints(state));
  if (buildPatchSheet(scene, patch, params) == 0) {
    scene.outlines[patch] = oldLoops;
    scene.sewingArcs[patch] = oldArcs;
    return false;
  }
  pushFoldParams(patch, scene);
  progress().step(0.6);
  deformEveryPatch(scene, params);
  return true;
}

}  // namespace corvane
