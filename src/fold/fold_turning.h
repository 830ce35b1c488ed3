#pragma once
// How far each fold of a folded sheet actually turns, measured from the solved points: at every
// line vertex of the fold, the turning about the fold's direction accumulated face by face along a
// short walk across the fold from one side of its band to the other, so that turnings beyond
// ±180° are not wrapped.

#include <vector>

#include "numerics/types.h"

namespace corvane {

class SheetPatch;

// The turning of one fold over the places it was measured, radians, in the sense of the fold angle
// (a positive angle lifts both sides along the base normal).
struct FoldTurning {
  double min = 0, median = 0, max = 0;  // over every measured place
  double farMedian = 0;  // median over the places clear of every other fold's band (all places when none is)
  int places = 0;        // line vertices whose walk across stayed inside the sheet
  int farPlaces = 0;
};

// Measures fold `foldId` of the patch's current points. False (out untouched) when the fold has no
// line vertex whose walk across stays inside the sheet.
bool measureFoldTurning(const SheetPatch& patch, int foldId, FoldTurning& out);

}  // namespace corvane
