#pragma once
// Pairing the points of the two arcs of every seam, and the sewing arcs the pairs become.

#include <utility>
#include <vector>

#include "model/sewing_state.h"
#include "numerics/types.h"

namespace corvane {

// For every seam: arc A from startA and arc B from startB are walked in step, each in its own
// direction, pairing the positions met until the shorter arc reaches its end; then the two end
// positions are paired. The inner points of the longer arc that found no partner are reported with
// their count. Positions are border positions; the seams must lie on the border (seamOnBorder).
std::vector<std::pair<int, int>> pairSeamPoints(const SewingState& state);

// One two-point sewing arc (the two border points) per pair whose two positions differ.
std::vector<Polyline> sewingArcsFromPairs(const Polyline& boundary, const std::vector<std::pair<int, int>>& pairs);

}  // namespace corvane
