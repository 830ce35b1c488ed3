#pragma once
// Fold transforms: the folded target stencil of every halfedge, its folded edge vector and the
// relative rotation between the frames of its two vertices.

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
// Does nothing without a mesh.
void rebuildFoldTransforms(SheetPatch& patch);

}  // namespace corvane
