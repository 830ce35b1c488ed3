#include "fold/fold_field_setup.h"

#include <vector>

#include "fold/fold_band_scale.h"
#include "fold/fold_influence.h"
#include "fold/fold_transforms.h"
#include "fold/foldlet_collect.h"
#include "fold/neighbour_foldlets.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "params/sheet_params.h"

namespace corvane {

void setupFoldField(SheetPatch& patch, const SheetParams& params, bool rebuildInfluence, RefoldAccuracy accuracy) {
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  patch.foldVertices.clear();
  for (auto v : mesh.vertices()) {
    if (mesh.vertexFoldId(v) < 0) continue;
    patch.foldDir[v.idx()] = mesh.foldTangent(v);
    patch.foldVertices.push_back(v.idx());
  }
  if (rebuildInfluence) buildFoldInfluence(patch, params);
  if (params.trueFoldAngle) {
    // A drag keeps the scales its last exact fold found: the rescaling rounds are the release's.
    const std::vector<double> scales = accuracy == RefoldAccuracy::Drag ? patch.bandScale : std::vector<double>();
    buildBandProfile(patch);
    if (accuracy == RefoldAccuracy::Drag && scales.size() == patch.bandScale.size()) patch.bandScale = scales;
  } else {
    patch.bandProfile.clear();
    patch.bandScale.clear();
  }
  collectFoldField(patch, params);
}

void collectFoldField(SheetPatch& patch, const SheetParams& params) {
  if (!patch.mesh) return;
  if (params.NearestNeiFoldlet)
    nearestFoldlets(patch);
  else
    collectFoldlets(patch, params);
  if (patch.foldletsOverlap && params.NeiFoldletOpti) optimizeNeighbourFoldlets(patch, params);
  rebuildFoldTransforms(patch);
}

}  // namespace corvane
