#pragma once
// The rigid fit of a halfedge stencil's folded target shape to points given for its vertices.

#include <array>

#include "fold/sheet_patch.h"

namespace corvane {

// Fits the stencil's centred targets to `points` (one per slot; absent slots are ignored) about
// their centre: stores the best-fit rotation in the stencil's record and returns the centre.
Vec3 fitStencil(FoldTarget& stencil, const std::array<Vec3, 4>& points);

}  // namespace corvane
