#pragma once
// A picture of a fold field without the GUI: the flat sheet with one glyph per vertex.

#include <string>

namespace corvane {

class CSheetMesh;
class SheetPatch;

// Writes an SVG of the flat sheet (`uv`; one grey <polygon> per face) with one <line> per vertex,
// centred on it along foldDir, half an edge length (`reso`) long, coloured by foldAngle with the jet
// map's angle rule. Prints "<path>: not written: ..." when a coordinate or the glyph length is not
// finite and "Failed to save file to : <path>" when the file cannot be written, and returns false;
// a failed write leaves any previous file untouched.
bool writeFoldFieldSvg(const CSheetMesh& mesh, const SheetPatch& patch, const std::string& path);

}  // namespace corvane
