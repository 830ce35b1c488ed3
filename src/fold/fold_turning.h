#pragma once
// How far each fold of a folded sheet actually turns, measured from the solved points: at every
// line vertex of the fold, the turning about the fold's direction accumulated face by face along a
// short walk across the fold from one side of its band to the other, so that turnings beyond
// ±180° are not wrapped.

#include <vector>

#include "numerics/angles.h"
#include "numerics/types.h"

namespace corvane {

class SheetPatch;

// A fold whose turning clear of other folds misses its angle by more than this (radians) does not
// reach it.
inline constexpr double kTurningWarning = 5 * kDegree;

// The turning of one fold over the places it was measured, radians, in the sense of the fold angle
// (a positive angle lifts both sides along the base normal).
struct FoldTurning {
  double min = 0, median = 0, max = 0;  // over every measured place
  double farMedian = 0;  // median over the places clear of every other fold's band (all places when none is)
  int places = 0;        // line vertices whose walk across stayed inside the sheet
  int farPlaces = 0;
};

// Measures fold `foldId` of the patch's current points. Every vertex with vertexFoldId == foldId is
// a place (crossing vertices are not: a walk there runs along or across the other folds too): the
// walk goes along the left normal m of the vertex's foldTangent from -r to +r, r = 4σ + 1.5 × the
// vertex's longest edge in the flat layout, in steps of a quarter of its shortest edge, and adds
// up, between consecutive faces it lies in, the signed angle about the base axis
// (d.x·baseU + d.y·baseV) of the rotation that carries one face's base triangle to its current
// points relative to the other's, each in (-π, π]. A place is far from other folds when no face of
// its walk has a corner on another fold's line or within another fold's width of it (its profile
// entries when current, else its influence items). False (out untouched) when the fold has no
// line vertex whose walk across stays inside the sheet.
bool measureFoldTurning(const SheetPatch& patch, int foldId, FoldTurning& out);

}  // namespace corvane
