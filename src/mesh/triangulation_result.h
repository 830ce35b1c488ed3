#pragma once
// What a constrained Delaunay triangulation of a patch hands to the sheet mesh. Input points come
// first, in input order, then the points the triangulation inserted (marker 0). Indices are 0-based.
// Point markers: 5555 + a on sewing arc a; segment markers: 8888 + m on fold stroke m; 0 otherwise.

#include <array>
#include <vector>

#include "numerics/types.h"

namespace corvane {

struct TriangulationResult {
  std::vector<Vec2> points;
  std::vector<int> pointMarkers;
  std::vector<std::array<int, 3>> triangles;
  std::vector<std::array<int, 2>> segments;
  std::vector<int> segmentMarkers;
};

constexpr int kSewArcMarkerBase = 5555;
constexpr int kFoldMarkerBase = 8888;

}  // namespace corvane
