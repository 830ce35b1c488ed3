#pragma once
// A traced streamline of a sheet's fold field: kept with the patch's state, traced by
// generateStreamlines (analysis/streamlines.h).

#include <array>
#include <vector>

#include "numerics/types.h"

namespace corvane {

// One traced streamline as parallel lists: a uv polyline and, per point, the face it lies in and
// its barycentric weights there (corners in circulation order from the face's halfedge).
struct Streamline {
  std::vector<Vec2> points;
  std::vector<int> faces;
  std::vector<std::array<double, 3>> weights;
};

}  // namespace corvane
