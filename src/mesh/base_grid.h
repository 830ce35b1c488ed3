#pragma once
// A base grid: rows of 3-D points sampling the curved surface a patch lies on. Row index runs
// along u, column index along v. An empty grid means a flat base.

#include <vector>

#include "numerics/types.h"

namespace corvane {

using BaseGrid = std::vector<std::vector<Vec3>>;

}  // namespace corvane
