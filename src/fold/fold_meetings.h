#pragma once
// Where folds meet, and whether they can reach their angles together there without stretching the
// sheet: the turnings the folds ask for, composed around a loop about the meeting, must come back
// to where they started. A rigidly foldable vertex closes; a "+" of two folds does not, nor does a
// closed fold that turns about a changing direction.

#include <string>
#include <vector>

#include "numerics/angles.h"
#include "numerics/types.h"

namespace corvane {

class CSheetMesh;
class SheetPatch;

// A closure error above this (radians) means the folds there cannot all reach their angles.
inline constexpr double kClosureWarning = 0.5 * kDegree;

struct FoldMeeting {
  Vec2 point = Vec2::Zero();  // in the flat layout: the crossing vertex, or a closed fold's first line vertex
  std::vector<int> folds;     // the folds that meet, by increasing id (one for a closed fold)
  double closureError = 0;    // radians in [0, π]: the angle of the composed turnings around the meeting
  int vertex = -1;            // the crossing vertex, or the closed fold's first line vertex
  bool closedFold = false;    // a closed fold on its own rather than folds crossing
};

// Fold ids as a list: "0, 1" or, with `lastJoin` " and ", "0 and 1"; "0, 1 and 2".
std::string foldIdList(const std::vector<int>& folds, const char* lastJoin);

// The folds whose edges meet at vertex `v`, by increasing id.
std::vector<int> foldsMeetingAt(const CSheetMesh& mesh, int v);

// The meetings of the patch's folds, from its relativeRotations (as rebuildFoldTransforms leaves
// them) and fold angles. Every interior crossing vertex (vertexFoldId -2, not on the border) is one:
// the relative rotations composed around the border of the faces within 4σ of the widest meeting
// fold plus the vertex's longest edge (the one-ring when every meeting fold is sharp), widened
// until no other crossing vertex lies on that border. Every closed fold (each of its line vertices
// has two of its edges) is one: the largest angle, over its line vertices i, of R(θ, d_i)·R(θ, d_0)ᵀ,
// rotations about the fold's direction d in the flat layout along its loop by its angle θ. Empty
// without a mesh or with relative rotations that do not match it.
std::vector<FoldMeeting> measureFoldMeetings(const SheetPatch& patch);

}  // namespace corvane
