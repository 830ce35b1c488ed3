#pragma once
// Square grid sheets for the benchmarks: n x n points with unit spacing, each square split along
// its rising diagonal, with fold lines along whole rows and columns.

#include <vector>

#include "mesh/triangulation_result.h"

namespace corvane {

// Fold k runs along column foldColumns[k], then the folds along rows follow.
inline TriangulationResult gridWithFolds(int n, const std::vector<int>& foldColumns, const std::vector<int>& foldRows) {
  TriangulationResult t;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      t.points.push_back(Vec2(c, r));
      t.pointMarkers.push_back(0);
    }
  for (int r = 0; r + 1 < n; ++r)
    for (int c = 0; c + 1 < n; ++c) {
      const int a = r * n + c;
      t.triangles.push_back({a, a + 1, a + n + 1});
      t.triangles.push_back({a, a + n + 1, a + n});
    }
  int fold = 0;
  for (int column : foldColumns) {
    for (int r = 0; r + 1 < n; ++r) {
      t.segments.push_back({r * n + column, (r + 1) * n + column});
      t.segmentMarkers.push_back(kFoldMarkerBase + fold);
    }
    ++fold;
  }
  for (int row : foldRows) {
    for (int c = 0; c + 1 < n; ++c) {
      t.segments.push_back({row * n + c, row * n + c + 1});
      t.segmentMarkers.push_back(kFoldMarkerBase + fold);
    }
    ++fold;
  }
  return t;
}

}  // namespace corvane
