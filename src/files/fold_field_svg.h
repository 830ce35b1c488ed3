#pragma once
// Pictures of a fold field without the GUI: the flat sheet with one glyph per vertex, or with the
// streamlines traced through it. Both pictures of one sheet share their coordinates.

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

// Writes an SVG of the flat sheet, as writeFoldFieldSvg draws it, with the patch's streamlines:
// one <g> per streamline of two points or more, holding <polyline>s in the jet colour (angle rule)
// of the fold angle along them, a new polyline where that colour changes. Fails like
// writeFoldFieldSvg, and with "<path>: not written: no streamline leaves its seed point" when no
// streamline has two points (none traced, or every one ends at its seed).
bool writeStreamlineSvg(const CSheetMesh& mesh, const SheetPatch& patch, const std::string& path);

}  // namespace corvane
