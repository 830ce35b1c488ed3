#pragma once
// "meet fold angles": where soft folds cross, the sheet cannot fold without stretching, so far from
// the crossing each fold turns short of its angle. The folds that meet scale the angles their
// profiles turn by (SheetPatch::meetScales) until each turns by its own angle far from the others.

#include <vector>

#include "fold/refold_accuracy.h"

namespace corvane {

class CSheetMesh;
class SheetPatch;
struct SheetParams;

// The folds of `mesh` that meet: folds whose edges share a crossing vertex (vertexFoldId -2) are in
// one group, and so are folds joined through a chain of such crossings. Each group lists its fold
// ids (those below `foldCount`) in increasing order, groups by their first fold; a fold that meets
// no other fold is in no group.
std::vector<std::vector<int>> meetingFoldGroups(const CSheetMesh& mesh, int foldCount);

// Before a deformation. With params.meetFoldAngles and params.trueFoldAngle on: patch.meetScales
// holds one scale per fold of foldAngles, the last scale of every fold that meets others and has a
// non-zero angle (a new fold's 1), 1 for every other fold. Otherwise meetScales is cleared.
void prepareMeetScales(SheetPatch& patch, const SheetParams& params);

// After the first deformation step, which folded the sheet at the current meetScales (a step of
// RefoldAccuracy::Drag, or one with a post simulation, is solved again exactly first). With
// params.meetFoldAngles on and the fold profile in use (not "BFT Fold"), each group of meeting
// folds solves its scales jointly, continuing from the last ones (then from 1 when that fails), so
// that every fold's far-field turning (FoldTurning::farMedian) is its angle: a damped Newton
// iteration on the finite-difference Jacobian of the turnings, each column one more exact frame and
// position solve. A group that does not settle (every fold turning its own way within 0.5° of its
// angle) within 8 iterations keeps the linear result, scales 1, with a message naming how far each
// fold turns. Leaves the sheet folded at the final scales, then post-simulated where
// params.PostSimulation asks for it. Returns false when a deformation step failed (its message
// printed, the sheet as that step left it); true otherwise, also when nothing was to be done.
bool meetFoldAngles(SheetPatch& patch, const SheetParams& params, RefoldAccuracy accuracy);

}  // namespace corvane
