#pragma once
// Refolding a patch after its folds or its mesh changed.

#include "fold/refold_accuracy.h"

namespace corvane {

struct Scene;
struct SheetParams;
struct SketchView;

// Which of the three closing steps an operation takes.
struct FoldRefresh {
  bool pushParams = true;        // hand the strokes' angles and widths to the sheet patch first
  bool rebuildInfluence = true;  // rebuild the fold influence regions in the deformation pipeline
  bool renderTexture = true;     // re-render the pattern texture (while showStroke3d is on)
  RefoldAccuracy accuracy = RefoldAccuracy::Exact;
};

// The closing steps on the selected patch: pushFoldParams (when asked), the deformation pipeline of
// its sheet patch, and the pattern texture. Nothing without a selected patch.
void refreshSelectedPatch(Scene& scene, const SheetParams& params, const SketchView& view, FoldRefresh steps);

// Re-meshes the selected patch at "mesh reso" and refolds it with its folds' angles and widths,
// keeping the fold selection. Prints "no patch selected" without one; false when the patch could
// not be re-meshed (it then keeps its old sheet).
bool applyResolution(const SheetParams& params, Scene& scene, const SketchView& view);

// The deformation pipeline, with the influence regions rebuilt, on every sheet patch in patch order.
// False when a patch could not be folded (every patch is tried; the messages say why).
bool deformEveryPatch(Scene& scene, const SheetParams& params);

}  // namespace corvane
