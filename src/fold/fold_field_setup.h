#pragma once
// The fold-field set-up that starts the deformation of a sheet patch.

namespace corvane {

class SheetPatch;
struct SheetParams;

// Fold vertices take their fold's tangent as direction and are listed in foldVertices; the
// influence regions are rebuilt when `rebuildInfluence` is set; then the foldlets are collected
// (nearestFoldlets with params.NearestNeiFoldlet, collectFoldlets otherwise) and, where foldlets
// overlap and params.NeiFoldletOpti is set, refined by optimizeNeighbourFoldlets. Ends by
// rebuilding the fold transforms from the field (rebuildFoldTransforms).
void setupFoldField(SheetPatch& patch, const SheetParams& params, bool rebuildInfluence);

}  // namespace corvane
