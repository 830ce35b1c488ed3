#pragma once
// Fold transforms from the folds' turning profiles ("true fold angle"): across every sheet edge the
// relative rotation is the rotation about the fold directions alone by the turning the profiles
// give between its ends, one exponential of the summed turnings, after the steps of sharp folds
// whose line the edge leaves and before those whose line it reaches; each edge's target vector is
// its rest vector carried along the profiles, integrated over the edge. A single straight fold is
// then exact on any mesh, so are sharp folds meeting at a rigidly foldable vertex, and everything
// is smooth in the angles.

#include <array>

#include "fold/refold_accuracy.h"

namespace corvane {

class SheetPatch;

// Fills relativeRotations and localEdgeVectors of every halfedge from patch.foldProfile, the fold
// angles (foldAngles, times meetScales where set) and the base frames in vertexFrames (as
// rebuildFoldTransforms leaves them); without folds they are the base surface's own. At a
// crossing vertex each halfedge starts from the side of every sharp fold it leaves into, as the
// vertex's piece for that halfedge does. With RefoldAccuracy::Drag only the edges that a fold with
// another angle than at the last build reaches are built again (the others keep the same numbers).
// Does nothing without a mesh or with a profile that is not current.
void buildProfileTransforms(SheetPatch& patch, RefoldAccuracy accuracy = RefoldAccuracy::Exact);

// The rotation between the pieces of crossing vertex `vertex` for its consecutive outgoing
// halfedges `current` and `next`, in the layout of a sector rotation (nine numbers, in the
// vertex's base frame): the turning of every sharp fold that the sector between them crosses.
std::array<double, 9> profileSectorRotation(const SheetPatch& patch, int vertex, int current, int next);

// Fold `foldId`'s angle as the profile turns it: its angle times its meet scale, radians.
double profileFoldAngle(const SheetPatch& patch, int foldId);

}  // namespace corvane
