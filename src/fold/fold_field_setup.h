#pragma once
// The fold-field set-up that starts the deformation of a sheet patch.

#include "fold/refold_accuracy.h"

namespace corvane {

class SheetPatch;
struct SheetParams;

// Fold vertices take their fold's tangent as direction and are listed in foldVertices; the
// influence regions are rebuilt when `rebuildInfluence` is set; with params.trueFoldAngle the
// folds' band profiles are built for the fold field and the fold profile (rebuilt with the
// influence regions, or when the mesh or the widths changed) takes over the fold transforms
// (useFoldProfile); otherwise both are dropped. Then collectFoldField, which with
// RefoldAccuracy::Drag rebuilds only the fold transforms the change touched.
void setupFoldField(SheetPatch& patch, const SheetParams& params, bool rebuildInfluence,
                    RefoldAccuracy accuracy = RefoldAccuracy::Exact);

// The foldlets are collected (nearestFoldlets with params.NearestNeiFoldlet, collectFoldlets
// otherwise) and, where foldlets overlap and params.NeiFoldletOpti is set, refined by
// optimizeNeighbourFoldlets; then the fold transforms are rebuilt from the field
// (rebuildFoldTransforms with `accuracy`).
void collectFoldField(SheetPatch& patch, const SheetParams& params, RefoldAccuracy accuracy = RefoldAccuracy::Exact);

}  // namespace corvane
