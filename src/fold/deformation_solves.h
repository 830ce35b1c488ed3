#pragma once
// The two global least-squares solves of a deformation step: vertex frames that agree with the
// relative rotations, then vertex positions whose edges agree with the folded edge vectors.

#include "fold/refold_accuracy.h"

namespace corvane {

class SheetPatch;

// Frames of every vertex and crossing copy (the seed's stays fixed) from the relative rotations,
// the sector rotations and the variable layout; equations on fold edges weighted by featureWeight.
// Solved for x, y and z from one factorisation, written back normalised with the tangents made
// orthogonal to the normal and to each other. Sets frameFactorised. With RefoldAccuracy::Drag and
// an unchanged structure, the last factorisation and solution serve to refine the new solution
// instead of factorising again. Returns false with a message, leaving vertexFrames unchanged, when
// there is no mesh or seed or the factorisation fails.
bool solveFrames(SheetPatch& patch, RefoldAccuracy accuracy = RefoldAccuracy::Exact);

// Positions of every vertex and copy (the seed at its base position) whose edges match the mean of the
// two folded edge vectors carried by the solved frames; links keep the pieces of a crossing
// together. Writes the mesh's points and copyPositions; sets positionFactorised. Returns false
// with a message, leaving the points unchanged, when there is no mesh or seed or the
// factorisation fails.
bool solvePositions(SheetPatch& patch);

}  // namespace corvane
