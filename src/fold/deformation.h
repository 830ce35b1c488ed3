#pragma once
// Folding a sheet patch into 3-D: the deformation step and the whole pipeline around it.

#include "fold/refold_accuracy.h"

namespace corvane {

class SheetPatch;
struct SheetParams;

// One deformation with the current fold transforms: sew groups from the mesh's sewPairs, the
// variable layout and crossing copies, the frame and position solves, and each crossing vertex at
// the mean of its pieces' positions; with "BFT Fold" set, the kinematic unfolding instead. Then
// the post simulation when "PostSimulation" is set and iter > 0. Prints "Please specify a fold seed vertex" and changes
// nothing when there is no seed. When a solve fails the sheet (points and frames) is left as it
// was, with a message. Returns true when the sheet was deformed.
bool deformStep(SheetPatch& patch, const SheetParams& params, RefoldAccuracy accuracy = RefoldAccuracy::Exact);

// The whole pipeline: the seed becomes the mesh's centre vertex, the fold field is set up
// (rebuilding the influence regions when `rebuildInfluence` is set), then params.extraIter + 1
// deformation steps with an angle diffusion and a fold-transform rebuild between them (with
// params.trueFoldAngle the folds' turning profiles, not the diffused angles, give the fold
// transforms, so every step folds alike; with params.meetFoldAngles the first step is followed by
// the joint solve of the scales of folds that meet, meetFoldAngles); finally face, split and vertex
// normals and, for an exact refold, averageDistortion, updateGaussCurvature and the principal
// curvatures (updatePrincipalCurvatures), and the folds' meetings (measureFoldMeetings into
// patch.foldMeetings). Does nothing without a mesh. Returns false when a
// deformation step failed (its message printed); true otherwise.
bool deformPatch(SheetPatch& patch, const SheetParams& params, bool rebuildInfluence,
                 RefoldAccuracy accuracy = RefoldAccuracy::Exact);

// Face, split and vertex normals after the points moved and, unless `accuracy` is Drag (whose
// positions the next are soon to replace), averageDistortion, the Gaussian curvature and the
// principal curvature records.
void finishDeformation(SheetPatch& patch, RefoldAccuracy accuracy = RefoldAccuracy::Exact);

}  // namespace corvane
