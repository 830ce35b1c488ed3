/*
 * Settles the directions before the angles, because the angles diffuse along the direction field,
 * and rebuilds the transforms last so that they see both; without a mesh the patch is left
 * untouched.
 */
#include "fold/fold_field.h"

#include "fold/angle_diffusion.h"
#include "fold/direction_field.h"
#include "fold/fold_transforms.h"
#include "fold/rep_vec_field.h"
#include "fold/sheet_patch.h"
#include "params/sheet_params.h"

namespace corvane {

void calcFoldField(SheetPatch& patch, const SheetParams& params) {
  if (!patch.mesh) return;
  if (params.RepVecField) {
    repVecField(patch);
    halveRepresentationAngles(patch);
  } else {
    propagateDirections(patch);
    smoothDirectionField(patch, params);
  }
  patch.streamlinesValid = false;
  buildDiffusionStencil(patch);
  diffuseFoldAngles(patch, params);
  rebuildFoldTransforms(patch);
}

}  // namespace corvane
