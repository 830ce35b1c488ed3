#pragma once
// The fold field of a whole sheet: a smooth direction field from the fold tangents and the fold
// angles diffused along it.

namespace corvane {

class SheetPatch;
struct SheetParams;

// With params.RepVecField: repVecField, then halveRepresentationAngles; otherwise
// propagateDirections, then smoothDirectionField. Then marks the streamlines stale, rebuilds the
// diffusion stencil and diffuses the fold angles. Ends by rebuilding the
// fold transforms from the new field (rebuildFoldTransforms).
void calcFoldField(SheetPatch& patch, const SheetParams& params);

}  // namespace corvane
