#pragma once
// Principal curvatures of a folded sheet: fills every vertex's `curvature` record, which the
// principal-direction display reads.

namespace corvane {

class CSheetMesh;

// For every vertex, the local quadratic fit (LocalSurfaceFitter) to the current points of its
// 2-ring (widened ring by ring up to the 4-ring while it has fewer than 12 vertices, as at
// corners), with the frame normal turned to the vertex normal: k1, d1 the principal curvature of
// larger magnitude and its direction, k2, d2 the other (curvatures signed along the vertex normal,
// directions unit or zero where the sheet is flat). Neighbours follow the mesh, not the distance
// in space, so layers of a sheet folded onto itself do not mix. Reads the vertex normals; never
// fails (an isolated vertex gets a zero record).
void updatePrincipalCurvatures(CSheetMesh& mesh);

}  // namespace corvane
