#pragma once
// Cutting an open stroke to the region of a patch: the outer loop minus its holes.

#include <vector>

#include "numerics/types.h"

namespace corvane {

struct ClippedPiece {
  Polyline points;
  bool startCut = false;  // the piece starts where the stroke crosses a loop
  bool endCut = false;    // the piece ends where the stroke crosses a loop
};

// The parts of the open `stroke` inside the region of `loops` (loop 0 the outline, the others
// holes; even-odd rule), in stroke order. A piece keeps the stroke's points between its ends; an
// end where the stroke crosses a loop lies on that loop. A stroke inside throughout comes back as
// one piece without cuts; one that never enters gives none.
std::vector<ClippedPiece> clipStrokeToRegion(const Polyline& stroke, const std::vector<Polyline>& loops);

// The folds `stroke` makes in the region of `loops` at mesh resolution `reso`: the whole stroke,
// uncut, when it leaves the region by no more than reso/2 (open ends then snap onto the outline).
// Otherwise a closed stroke makes none, and an open one its parts inside, less those the cut
// leaves shorter than reso/2.
std::vector<ClippedPiece> strokePartsInRegion(const Polyline& stroke, bool closed, const std::vector<Polyline>& loops,
                                              double reso);

}  // namespace corvane
