#pragma once
// The fold-field set-up that starts the deformation of a sheet patch.

#include "fold/refold_accuracy.h"

namespace corvane {

class SheetPatch;
struct SheetParams;

// Fold vertices take their fold's tangent as direction and are listed in foldVertices; the
// influence regions are rebuilt when `rebuildInfluence` is set; with params.trueFoldAngle the
// folds' band profiles are built (scales 1), otherwise they are dropped; then collectFoldField.
// A drag keeps the band scales of the last fold: it does not rescale (see matchFoldTurning).
void setupFoldField(SheetPatch& patch, const SheetParams& params, bool rebuildInfluence,
                    RefoldAccuracy accuracy = RefoldAccuracy::Exact);

// The foldlets are collected (nearestFoldlets with params.NearestNeiFoldlet, collectFoldlets
// otherwise) and, where foldlets overlap and params.NeiFoldletOpti is set, refined by
// optimizeNeighbourFoldlets; then the fold transforms are rebuilt from the field
// (rebuildFoldTransforms).
void collectFoldField(SheetPatch& patch, const SheetParams& params);

}  // namespace corvane
