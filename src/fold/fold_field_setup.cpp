/*
 * Turns the mesh's fold lines into the foldlets and fold transforms of a patch. The set-up
 * refreshes directions, influence regions and profiles in place, then ends in the collecting step,
 * which can also run alone on regions already built. Without a mesh both leave the patch
 * untouched.
 */
#include "fold/fold_field_setup.h"

#include <vector>

#include "fold/fold_band_profile.h"
#include "fold/fold_influence.h"
#include "fold/fold_profile.h"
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
    // Skips crossing vertices (-2) as well as free ones (-1).
    if (mesh.vertexFoldId(v) < 0) continue;
    patch.foldDir[v.idx()] = mesh.foldTangent(v);
    patch.foldVertices.push_back(v.idx());
  }
  // Must follow the loop above: line vertices enter the regions with their foldDir.
  if (rebuildInfluence) buildFoldInfluence(patch, params);
  patch.useFoldProfile = params.trueFoldAngle != 0;
  if (patch.useFoldProfile) {
    // Both depend on the mesh, the influence regions and the widths alone: an angle drag keeps them.
    if (rebuildInfluence || patch.bandProfile.size() != patch.influenceItems.size()) buildBandProfile(patch);
    if (rebuildInfluence || !foldProfileCurrent(patch)) buildFoldProfile(patch);
  } else {
    // Emptying the list makes the size test above fail later, so re-enabling the option rebuilds
    // the bands even when the regions are kept.
    patch.bandProfile.clear();
    patch.foldProfile = FoldProfile();
  }
  collectFoldField(patch, params, accuracy);
}

void collectFoldField(SheetPatch& patch, const SheetParams& params, RefoldAccuracy accuracy) {
  if (!patch.mesh) return;
  if (params.NearestNeiFoldlet)
    nearestFoldlets(patch);
  else
    collectFoldlets(patch, params);
  if (patch.foldletsOverlap && params.NeiFoldletOpti) optimizeNeighbourFoldlets(patch, params);
  // Comes last, so the transforms see the refined foldlets.
  rebuildFoldTransforms(patch, accuracy);
}

}  // namespace corvane
