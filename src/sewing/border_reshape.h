#pragma once
// Reshaping a patch's border so that the two arcs of every seam get the same length.

#include <string>

#include "model/sewing_state.h"

namespace corvane {

// edgeWeights := 1 for every border edge; then for every seam in order, with LA and LB the lengths
// of its arcs and s = sqrt(LA / LB), the edges of arc B get s and those of arc A 1 / s (a later
// seam overwrites an earlier one on shared edges), so both arcs get the weighted length
// sqrt(LA LB). A seam with an arc of no length leaves the weights alone (with a message). The
// seams must lie on the border (seamOnBorder).
void computeEdgeWeights(SewingState& state);

// Moves boundary points 0 .. n-2 (point n-1 stays) to the least-squares solution of
// q(k) - q(j) = w(e) (p(k) - p(j)) over every edge e from j to k = (j + 1) mod n, x and y
// separately, with one factorisation. The n x (n + 1) equation matrix (one row per edge, the edge
// from n-1 to 0 first; columns: the n-1 variables, then the x and y constants, so that
// coefficients . variables + constant = 0) is written as text to `matrixFile` unless it is empty (a
// message when it cannot be written; the reshaping goes on). Needs n >= 3 and one weight per edge.
// Returns false, leaving the boundary as it was, when the factorisation or a solve fails.
bool reshapeBorder(SewingState& state, const std::string& matrixFile);

}  // namespace corvane
