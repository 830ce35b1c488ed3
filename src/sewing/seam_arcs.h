#pragma once
// Walking the arcs of a seam along a closed border of n points: an arc goes from its start to its
// end position with step +1 (forward) or -1 (backward), modulo n, and covers the edges it passes
// (edge e runs from point e to point (e + 1) mod n).

#include "model/sewing_state.h"
#include "numerics/types.h"

namespace corvane {

struct BorderArc {
  int start = -1;
  int end = -1;
  bool forward = true;
};

inline BorderArc arcA(const Seam& seam) { return {seam.startA, seam.endA, seam.forwardA}; }
inline BorderArc arcB(const Seam& seam) { return {seam.startB, seam.endB, seam.forwardB}; }

// Steps from the arc's start to its end (0 when they are the same position).
int arcSteps(const BorderArc& arc, int n);
// The position `steps` steps along the arc from its start.
int arcPosition(const BorderArc& arc, int steps, int n);
// The edge covered by stepping once from `position` in the arc's direction.
int arcEdgeFrom(const BorderArc& arc, int position, int n);
// Sum of the lengths of the edges the arc covers.
double arcLength(const Polyline& boundary, const BorderArc& arc);
// True when all four positions of the seam name points of a border of n points.
bool seamOnBorder(const Seam& seam, int n);

}  // namespace corvane
