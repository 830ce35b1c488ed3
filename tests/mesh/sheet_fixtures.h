#pragma once
// Hand-built triangulations for the sheet-mesh tests and benchmarks.

#include <cmath>

#include "mesh/triangulation_result.h"
#include "numerics/types.h"
#include "params/sheet_params.h"

namespace corvane::testing {

// Sheet parameters that keep the uv of a built sheet as given (no smoothing).
inline SheetParams keepUv() {
  SheetParams p;
  p.SmoothIter = 0;
  return p;
}

// A regular grid of columns x rows square cells of side `cell` from `origin`; point (i, j) has
// index j * (columns + 1) + i; each cell is cut along its rising diagonal:
//
//   d---c
//   | / |     triangles (a, b, c) and (a, c, d)
//   a---b
//
// `jitter` moves interior points by up to jitter * cell in a fixed pseudo-random pattern.
inline TriangulationResult gridTriangulation(int columns, int rows, double cell = 1.0, Vec2 origin = Vec2::Zero(),
                                             double jitter = 0) {
  TriangulationResult t;
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i) {
      Vec2 p = origin + cell * Vec2(i, j);
      if (jitter > 0 && i > 0 && j > 0 && i < columns && j < rows)
        p += jitter * cell * Vec2(std::sin(12.9898 * i + 78.233 * j), std::cos(39.3468 * i + 11.135 * j));
      t.points.push_back(p);
      t.pointMarkers.push_back(0);
    }
  auto index = [&](int i, int j) { return j * (columns + 1) + i; };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      const int a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
      t.triangles.push_back({a, b, c});
      t.triangles.push_back({a, c, d});
    }
  return t;
}

// Marks the chain of grid points `chain` as fold `fold` (segments with marker 8888 + fold).
inline void addFold(TriangulationResult& t, std::initializer_list<int> chain, int fold) {
  const int* previous = nullptr;
  for (const int& p : chain) {
    if (previous) {
      t.segments.push_back({*previous, p});
      t.segmentMarkers.push_back(kFoldMarkerBase + fold);
    }
    previous = &p;
  }
}

}  // namespace corvane::testing
