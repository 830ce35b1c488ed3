#pragma once
// Fold transforms: the folded target stencil of every halfedge, its folded edge vector and the
// relative rotation between the frames of its two vertices.

#include "fold/refold_accuracy.h"

namespace corvane {

class SheetPatch;

// Copies the mesh's base frames into vertexFrames (dropping crossing copies), then for every
// halfedge from a to b fills its foldTargets record (a, b and the vertices opposite it, also across
// a seam; points folded by half of a's fold angle about a's fold direction, or at a crossing vertex
// by half of b's angle about the edge), localEdgeVectors (the folded b - a in a's base frame),
// counts stencilUse once per patch, and relativeRotations (Horn's best fit of the opposite stencil
// onto this one, in the two vertices' base frames). With useFoldProfile and a current fold profile,
// the relative rotations and edge vectors come from the folds' turning profiles instead
// (buildProfileTransforms); the stencils stay, for the simulation, the kinematics and the displays.
// With RefoldAccuracy::Drag only what changed since the last rebuild is built again: the stencils of
// vertices whose fold angle or direction changed, the relative rotations of halfedges with such a
// stencil on either side, and the profile transforms of edges that a fold with a changed angle
// reaches. The numbers are those of a full rebuild, provided the mesh, its base and the fold profile
// are those of the last rebuild (every edit but an angle or width drag rebuilds everything).
// Does nothing without a mesh.
void rebuildFoldTransforms(SheetPatch& patch, RefoldAccuracy accuracy = RefoldAccuracy::Exact);

}  // namespace corvane
