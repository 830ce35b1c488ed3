#pragma once
// Placing a sheet on its base: base positions, base frames, vertex normals and the seams where
// border parts of the sheet meet on the base surface.

namespace corvane {

class CSheetMesh;

// Sets flatBase (no base grid, or a grid without rows). Flat: every vertex goes to (u, v, 0) as
// its point and basePos, with the frame baseU (1, 0, 0), baseV (0, 1, 0), baseNormal and vertex
// normal (0, 0, 1). On a grid: every vertex is placed by bilinear interpolation of the grid
// stretched over the uv bounding box (bboxMin/bboxMax, as last updated), gets base frames from the
// face tangents, orthonormalised around the base normal, and the vertex normal = baseNormal.
// Then seamPartner is rebuilt (every boundary halfedge, -1 unless its base line is run back by
// another boundary halfedge) and the seam pairs are appended to sewPairs. Returns false, placing
// the sheet flat with flatBase set and a message, when the grid has fewer than two rows or
// columns or a row shorter than row 0.
bool applyBase(CSheetMesh& mesh);

// The steps of applyBase, for callers that need one alone.
// Bilinear placement on a usable grid (basePos and point); see applyBase.
void placeOnBaseGrid(CSheetMesh& mesh);
// Base frames and vertex normals from basePos and uv. Faces with collinear uv corners contribute
// no tangents.
void updateBaseFrames(CSheetMesh& mesh);
// seamPartner and the seam entries of sewPairs from basePos; the matching tolerance is
// (reso x 0.01)^2 on squared distances. Pairs are only searched when the base is not flat.
void findBaseSeams(CSheetMesh& mesh);
// Both vertices of every Same Frame sew pair take one frame, made from the sum of their two: a
// vertex on a seam of the base sees the faces of one side only, and two one-sided frames held
// together by the seam would twist the sheet wrapped round it.
void shareSeamFrames(CSheetMesh& mesh);

}  // namespace corvane
