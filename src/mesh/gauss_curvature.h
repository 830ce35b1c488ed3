#pragma once
// Discrete Gaussian curvature of a sheet: the angle deficit at every vertex.

namespace corvane {

class CSheetMesh;

// gaussCurvature of every vertex = 2 pi minus the sum of its face angles at the current points (0
// on the boundary; cosines clamped to [-1, 1]); gaussKMax = the largest |deficit| (0 without
// vertices). Prints "Average Gauss K = <sum vertexArea |deficit| / sum vertexArea>" (0 without area).
void updateGaussCurvature(CSheetMesh& mesh);

}  // namespace corvane
