#pragma once
// Principal curvatures of a folded sheet: fills every vertex's `curvature` record, which the
// principal-direction display reads.

namespace corvane {

class CSheetMesh;

// For every vertex, the unweighted local quadratic fit (LocalSurfaceFitter) to the current points
// of the vertices of its 3-ring that lie, in the flat layout (uv), within 2.2 times its mean 1-ring
// edge length (the whole 3-ring where that leaves fewer than 8, as at corners), with the frame
// normal turned to the vertex normal: k1, d1 the principal curvature of
// larger magnitude and its direction, k2, d2 the other (curvatures signed along the vertex normal,
// directions unit or zero where the sheet is flat). Neighbours follow the mesh, not the distance
// in space, so layers of a sheet folded onto itself do not mix. Reads the vertex normals; never
// fails (an isolated vertex gets a zero record).
void updatePrincipalCurvatures(CSheetMesh& mesh);

}  // namespace corvane
