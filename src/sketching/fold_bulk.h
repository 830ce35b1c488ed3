#pragma once
// Commands that set the folds of the selected patch in bulk, and the anisotropy update. Without a
// selected patch the bulk commands do nothing and print nothing; each returns true when it changed
// the patch.

#include "model/sketch_view.h"

namespace corvane {

struct Scene;
struct SheetParams;

// Every fold gets width 1 - allSharp (limited to [0, 1]) and angle allBend (degrees, limited to
// [-180, 180]); the patch is refolded with its influence regions rebuilt.
bool setAllFoldHintParam(Scene& scene, const SheetParams& params, const SketchView& view);

// The same values for the selected folds only; nothing without a selected fold.
bool setSelectFoldHintParam(Scene& scene, const SheetParams& params, const SketchView& view);

// Every fold angle is multiplied by allBendScale and limited to [-pi, pi]; the patch is refolded
// with its influence regions kept.
bool scaleAllFoldAng(Scene& scene, const SheetParams& params, const SketchView& view);

// Every fold gets width 1 - allSharp (limited to [0, 1]); refolded with the regions rebuilt.
bool setAllFoldWidth(Scene& scene, const SheetParams& params, const SketchView& view);

// The selected patch's mesh takes the anisotropy lengths of the current parameters:
// patternAnisoLength = baseLength x "pattern aniso", widthAnisoLength = patternAnisoLength x
// "width aniso" (at least 1e-6); then the patch is refolded. Prints "no patch selected\n" and
// returns false without a selected patch.
bool updateAnisotropy(const SheetParams& params, Scene& scene, const SketchView& view);

}  // namespace corvane
