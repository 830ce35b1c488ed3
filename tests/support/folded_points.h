#pragma once
// The folded positions of a sheet's vertices and the largest distance between two such lists:
// how far one fold of a design lies from another.

#include <algorithm>
#include <cmath>
#include <vector>

#include "mesh/sheet_mesh.h"
#include "numerics/types.h"

namespace corvane::testing {

inline std::vector<Vec3> foldedPoints(const CSheetMesh& sheet) {
  std::vector<Vec3> points;
  for (OpenMesh::VertexHandle v : sheet.vertices()) {
    const auto& p = sheet.point(v);
    points.emplace_back(p[0], p[1], p[2]);
  }
  return points;
}

// Infinite when the lists differ in length.
inline double largestDistance(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  if (a.size() != b.size()) return INFINITY;
  double largest = 0;
  for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, (a[i] - b[i]).norm());
  return largest;
}

}  // namespace corvane::testing
