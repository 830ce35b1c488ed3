/*
 * Fills the grid row by row from closed formulas: rows 0 and 60 lie 60 x pi/30 = 2 pi apart and so
 * meet, while y runs from -3 to 2.
 */
#include "mesh/base_grid_sample.h"

#include <cmath>
#include <numbers>

namespace corvane {

BaseGrid cylinderSampleGrid() {
  constexpr int kRows = 61, kColumns = 101;
  const double radius = 0.954929658551372;  // 3 / pi: circumference 6
  BaseGrid grid(kRows);
  for (int r = 0; r < kRows; ++r) {
    const double phi = -std::numbers::pi / 2 - r * std::numbers::pi / 30;
    for (int k = 0; k < kColumns; ++k)
      grid[r].push_back(Vec3(std::cos(phi) * radius, -3 + 0.05 * k, std::sin(phi) * radius));
  }
  return grid;
}

}  // namespace corvane
