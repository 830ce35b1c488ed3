#pragma once
// Setting the width and angle of folds on a sheet patch.

namespace corvane {

class SheetPatch;

// Fold `foldId`: every vertex on it gets foldWidth = widthAnisoLength * widthFactor (at least
// 1e-6) and foldAngle = angle (radians); the mesh's foldWidthFactors[foldId] = widthFactor when
// that entry exists. foldAngles is left unchanged. Nothing happens without a mesh.
void setFoldWidthAngle(SheetPatch& patch, int foldId, double widthFactor, double angle);

// The same for every fold in patch.selectedFolds, which also get foldAngles[id] = angle (where
// that entry exists). Nothing happens when no fold is selected.
void setSelectedFoldsWidthAngle(SheetPatch& patch, double widthFactor, double angle);

}  // namespace corvane
