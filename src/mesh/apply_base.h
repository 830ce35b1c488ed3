#pragma once
// Placing a sheet on its base: base positions, base frames and vertex normals.

namespace corvane {

class CSheetMesh;

// Sets flatBase (no base grid, or a grid without rows) and, for a flat base, puts every vertex at
// (u, v, 0) as its point and basePos with the frame baseU (1, 0, 0), baseV (0, 1, 0), baseNormal
// and vertex normal (0, 0, 1). Returns false, changing nothing else, for a curved base: grid
// placement, its frames and the seam search are not handled here yet.
bool applyBase(CSheetMesh& mesh);

}  // namespace corvane
