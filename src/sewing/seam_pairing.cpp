/*
 * Turns each seam into pairs of border positions, then the pairs into two-point polylines by
 * looking them up in the boundary. Both steps must see the same boundary numbering.
 */
#include "sewing/seam_pairing.h"

#include <algorithm>
#include <cstdlib>

#include "numerics/console.h"
#include "sewing/seam_arcs.h"

namespace corvane {

std::vector<std::pair<int, int>> pairSeamPoints(const SewingState& state) {
  const int n = static_cast<int>(state.boundary.size());
  std::vector<std::pair<int, int>> pairs;
  for (size_t i = 0; i < state.seams.size(); ++i) {
    const BorderArc a = arcA(state.seams[i]);
    const BorderArc b = arcB(state.seams[i]);
    const int stepsA = arcSteps(a, n);
    const int stepsB = arcSteps(b, n);
    // With 5 and 3 steps, k runs from 0 to 2 and the ends are paired after the loop, giving 4
    // pairs; inner points 3 and 4 of the longer arc are the 2 reported.
    for (int k = 0; k < std::min(stepsA, stepsB); ++k) pairs.emplace_back(arcPosition(a, k, n), arcPosition(b, k, n));
    pairs.emplace_back(a.end, b.end);
    if (stepsA != stepsB)
      console().errf("seam %d: arcs of %d and %d points, %d points left unpaired\n", static_cast<int>(i), stepsA + 1,
                     stepsB + 1, std::abs(stepsA - stepsB));
  }
  return pairs;
}

std::vector<Polyline> sewingArcsFromPairs(const Polyline& boundary, const std::vector<std::pair<int, int>>& pairs) {
  std::vector<Polyline> arcs;
  // A point shared by both arcs pairs with itself and would give an arc of no length.
  for (const auto& [a, b] : pairs)
    if (a != b) arcs.push_back({boundary[a], boundary[b]});
  return arcs;
}

}  // namespace corvane
