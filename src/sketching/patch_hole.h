#pragma once
// Cutting a hole (a handle opening, say) into the selected patch.

#include "model/sketch_view.h"
#include "numerics/types.h"

namespace corvane {

struct Scene;
struct SheetParams;

// Adds the closed loop `hole` (design points, at least three, first not repeated) as a hole of the
// selected patch: resampled at the scene's reso, the patch is re-meshed with it and refolded.
// Refused with a message, changing nothing: no selected patch, fewer than three points, a loop
// that crosses itself, encloses no area ("Error! the hole is actually a cut"), leaves the patch,
// meets its outline or another hole, holds another hole ("hole H lies inside hole K"), or that
// crosses or holds a fold. False also when the patch cannot be re-meshed (it keeps its old sheet).
bool addHoleToSelectedPatch(const Polyline& hole, Scene& scene, const SheetParams& params, const SketchView& view);

}  // namespace corvane
