#pragma once
// Small triangulated grids with fold lines along grid edges, for the fold-field tests.

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "mesh/triangulation_result.h"
#include "scene/sheet_params.h"

namespace corvane::testing {

// A columns x rows grid of points with unit spacing, point (c, r) numbered r * columns + c, each
// square split along its rising diagonal; every fold is a chain of point indices.
inline TriangulationResult gridTriangulation(int columns, int rows, const std::vector<std::vector<int>>& folds) {
  TriangulationResult t;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      t.points.push_back(Vec2(c, r));
      t.pointMarkers.push_back(0);
    }
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      const int a = r * columns + c, b = a + 1, d = a + columns, e = d + 1;
      t.triangles.push_back({a, b, e});
      t.triangles.push_back({a, e, d});
    }
  for (size_t f = 0; f < folds.size(); ++f)
    for (size_t k = 0; k + 1 < folds[f].size(); ++k) {
      t.segments.push_back({folds[f][k], folds[f][k + 1]});
      t.segmentMarkers.push_back(kFoldMarkerBase + static_cast<int>(f));
    }
  return t;
}

// Parameters that keep the grid's uv exactly where it was drawn.
inline SheetParams gridParams() {
  SheetParams p;
  p.SmoothIter = 0;
  return p;
}

// A grid mesh with its sheet patch; fold angles start at the given values.
struct GridSheet {
  GridSheet(int columns, int rows, const std::vector<std::vector<int>>& folds, std::vector<double> angles = {})
      : mesh(std::make_unique<CSheetMesh>(gridTriangulation(columns, rows, folds), 1.0, gridParams())),
        patch(std::make_unique<SheetPatch>(mesh.get())) {
    patch->foldAngles = std::move(angles);
  }
  std::unique_ptr<CSheetMesh> mesh;
  std::unique_ptr<SheetPatch> patch;
};

}  // namespace corvane::testing
