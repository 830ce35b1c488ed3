#pragma once
// The boundary-point file of a sheet ("save_borderPts"): its boundary loop in the flat layout.

#include <string>

namespace corvane {

class CSheetMesh;

// Writes one line "u v" (six significant digits) per point of the sheet's boundary loop
// (CSheetMesh::boundaryLoop), an empty file for a sheet without boundary. Prints "Failed to save
// file to : <path>" and returns false when the file cannot be written.
bool writeBoundaryPoints(const CSheetMesh& mesh, const std::string& path);

}  // namespace corvane
