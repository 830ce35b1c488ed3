#pragma once
// The sewing state of the selected patch: its border loop and the seams marked on it.

#include <vector>

#include "numerics/types.h"

namespace corvane {

// Two border arcs to be sewn together; indices are positions in SewingState::boundary.
struct Seam {
  int startA = -1;
  int endA = -1;
  bool forwardA = true;
  int startB = -1;
  int endB = -1;
  bool forwardB = true;
};

struct SewingState {
  Polyline boundary;  // closed loop of border points, first point not repeated
  std::vector<Seam> seams;
  std::vector<double> edgeWeights;  // one per border edge
};

}  // namespace corvane
