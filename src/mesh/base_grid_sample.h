#pragma once
// The sample base grid written by "createBaseGrid".

#include "mesh/base_grid.h"

namespace corvane {

// 61 rows x 101 columns on a cylinder of circumference 6 around the y axis: row r at the angle
// phi = -pi/2 - r pi/30 (a full turn; the last row repeats the first), column k at y = -3 + 0.05 k;
// the point is (cos phi, y, sin phi) x (3 / pi) in x and z.
BaseGrid cylinderSampleGrid();

}  // namespace corvane
