#pragma once
// Seam allowances: a closed loop offset by a distance with mitred corners (every offset edge
// parallel to its loop edge, corners where neighbouring offset edges meet), from the loop's
// straight skeleton.

#include <vector>

#include "numerics/types.h"

namespace corvane {

enum class OffsetSide {
  Outside,  // the loop grows: the cut line around an outline
  Inside,   // the loop shrinks: the cut line inside a hole
};

// The loops at `distance` (> 0, in the loop's units) from the closed loop `loop` (first point not
// repeated, either orientation, simple) on `side`, each counter-clockwise with its first point
// not repeated. Shrinking may split a loop or leave nothing (a hole narrower than twice the
// distance); growing gives one loop. False when the loop has fewer than three distinct points or
// the offset cannot be built (no message: the caller names the patch).
bool offsetLoop(const Polyline& loop, double distance, OffsetSide side, std::vector<Polyline>& result);

}  // namespace corvane
