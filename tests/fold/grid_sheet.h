#pragma once
// Small triangulated grids with fold lines along grid edges, for the fold-field tests.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "fold/fold_width_angle.h"
#include "fold/sheet_patch.h"
#include "mesh/apply_base.h"
#include "mesh/sheet_mesh.h"
#include "mesh/triangulation_result.h"
#include "numerics/angles.h"
#include "params/sheet_params.h"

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

// A width x height panel meshed at about `spacing`, irregular as a triangulator leaves it: grid
// points moved by up to 0.3 spacing each way (the same every run), border points only along the
// border, each cell split along its shorter diagonal; `folds` straight folds up the panel, evenly
// spaced (one fold: u = width / 2), numbered left to right, whose points move only along them. The
// count of cells across is rounded to a multiple of folds + 1.
//
//   +--+--+--+--+      a fold runs up a column of points
//   | /|\ | /|\ |
//   +--+--+--+--+
inline TriangulationResult jitteredPanel(double width, double height, double spacing, int folds = 1) {
  const int pieces = folds + 1;
  const int cells = pieces * std::max(1, static_cast<int>(std::lround(width / spacing / pieces)));
  const int columns = cells + 1;
  const int rows = std::max(1, static_cast<int>(std::lround(height / spacing))) + 1;
  const double dx = width / cells, dy = height / (rows - 1);
  auto foldColumn = [&](int c) { return c % (cells / pieces) == 0; };
  std::mt19937 random(7);
  auto jitter = [&random](double step) { return 0.3 * step * (2.0 * random() / random.max() - 1.0); };
  TriangulationResult t;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const double jx = jitter(dx), jy = jitter(dy);
      const bool fixedX = foldColumn(c), fixedY = r == 0 || r == rows - 1;
      t.points.push_back(Vec2(c * dx + (fixedX ? 0 : jx), r * dy + (fixedY ? 0 : jy)));
      t.pointMarkers.push_back(0);
    }
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      const int a = r * columns + c, b = a + 1, d = a + columns, e = d + 1;
      if ((t.points[e] - t.points[a]).norm() <= (t.points[d] - t.points[b]).norm()) {
        t.triangles.push_back({a, b, e});
        t.triangles.push_back({a, e, d});
      } else {
        t.triangles.push_back({a, b, d});
        t.triangles.push_back({b, e, d});
      }
    }
  for (int f = 0; f < folds; ++f)
    for (int r = 0; r + 1 < rows; ++r) {
      const int a = r * columns + (f + 1) * cells / pieces;
      t.segments.push_back({a, a + columns});
      t.segmentMarkers.push_back(kFoldMarkerBase + f);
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

// A hexagon of the triangular lattice of unit edges, `rings` edges from its centre (the origin) to
// each side, with one fold per ray: fold k a chain of lattice points from the centre to the border
// in the direction at rays[k]·60°.
//
//        . . . .
//       . . \ . .
//      . . . o---.     rays {0, 1, 3, 5}: folds at 0°, 60°, 180° and 300°
//       . . / . .
//        . . . .
inline TriangulationResult latticeHexagon(int rings, const std::vector<int>& rays) {
  TriangulationResult t;
  std::vector<std::vector<int>> index(2 * rings + 1, std::vector<int>(2 * rings + 1, -1));
  auto inside = [rings](int i, int j) { return std::max({std::abs(i), std::abs(j), std::abs(i + j)}) <= rings; };
  for (int j = -rings; j <= rings; ++j)
    for (int i = -rings; i <= rings; ++i) {
      if (!inside(i, j)) continue;
      index[i + rings][j + rings] = static_cast<int>(t.points.size());
      t.points.push_back(Vec2(i + 0.5 * j, std::sqrt(3.0) / 2 * j));
      t.pointMarkers.push_back(0);
    }
  auto at = [&](int i, int j) { return inside(i, j) ? index[i + rings][j + rings] : -1; };
  for (int j = -rings; j <= rings; ++j)
    for (int i = -rings; i <= rings; ++i) {
      const int a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
      if (a >= 0 && b >= 0 && c >= 0) t.triangles.push_back({a, b, c});
      if (b >= 0 && d >= 0 && c >= 0) t.triangles.push_back({b, d, c});
    }
  const int steps[6][2] = {{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}};
  for (size_t f = 0; f < rays.size(); ++f)
    for (int k = 0; k < rings; ++k) {
      const int* s = steps[rays[f]];
      t.segments.push_back({at(k * s[0], k * s[1]), at((k + 1) * s[0], (k + 1) * s[1])});
      t.segmentMarkers.push_back(kFoldMarkerBase + static_cast<int>(f));
    }
  return t;
}

// The fold angles, in degrees and fold order, that make latticeHexagon(rings, {0, 1, 3, 5}) a
// rigidly foldable degree-4 vertex (sector angles 60°, 120°, 120°, 60°): 90° and -90° for the folds
// at 0° and 180°, -2 atan 2 = -126.87° for the two others, so that the rotations about the folds
// compose to the identity round the vertex.
inline std::vector<double> rigidDegreeFourDegrees() {
  const double oblique = -2 * std::atan(2.0) * 180 / std::numbers::pi;
  return {90, oblique, -90, oblique};
}

// A sheet on a flat base whose folds take the given angles in degrees and one width.
struct FoldedPanel {
  FoldedPanel(const TriangulationResult& triangulation, double spacing, std::vector<double> degrees, double width)
      : mesh(std::make_unique<CSheetMesh>(triangulation, spacing, gridParams())),
        patch(std::make_unique<SheetPatch>(mesh.get())) {
    applyBase(*mesh);
    for (double& d : degrees) d *= kDegree;
    patch->foldAngles = degrees;
    for (size_t j = 0; j < degrees.size(); ++j) setFoldWidthAngle(*patch, static_cast<int>(j), width, degrees[j]);
  }
  // A jittered panel whose folds run up it left to right.
  FoldedPanel(double panelWidth, double height, double spacing, std::vector<double> degrees, double width)
      : FoldedPanel(jitteredPanel(panelWidth, height, spacing, static_cast<int>(degrees.size())), spacing, degrees,
                    width) {}
  std::unique_ptr<CSheetMesh> mesh;
  std::unique_ptr<SheetPatch> patch;
};

}  // namespace corvane::testing
