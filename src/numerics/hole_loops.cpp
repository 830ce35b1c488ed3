#include "numerics/hole_loops.h"

#include <cmath>

#include "numerics/polyline_ops.h"

namespace corvane {

bool holeIsACut(const Polyline& loop) {
  if (loop.size() < 3) return true;
  const double extent = polylineExtent(loop);
  // Rounding leaves a straight loop an area of about 1e-16 of its extent squared.
  return !(std::abs(2 * loopSignedArea(loop)) > 1e-12 * extent * extent);
}

const char* cutHoleWords() { return "Error! the hole is actually a cut"; }

std::string holeLoopProblem(const std::vector<Polyline>& loops, size_t hole) {
  const Polyline& loop = loops[hole];
  if (loop.empty()) return "";  // no hole at all: the graph builds pass over it
  if (holeIsACut(loop)) return std::string(cutHoleWords()) + " (hole " + std::to_string(hole) + ")";
  for (size_t other = 1; other < hole && other < loops.size(); ++other) {
    if (loops[other].empty()) continue;
    // Holes that do not meet lie apart or one inside the other: one point of each tells which.
    if (insideLoop(loops[other], loop.front()))
      return "hole " + std::to_string(hole) + " lies inside hole " + std::to_string(other);
    if (insideLoop(loop, loops[other].front()))
      return "hole " + std::to_string(other) + " lies inside hole " + std::to_string(hole);
  }
  return "";
}

}  // namespace corvane
