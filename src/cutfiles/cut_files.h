#pragma once
// Cut files of a design: its cut pattern (cut_pattern.h) written as SVG, tiled PDF or DXF R12.
// Every writer refuses a pattern with a number that is not finite, makes missing folders and
// writes through a staged file, so a failed write leaves any previous file as it was.

#include <string>

#include "cutfiles/cut_pattern.h"
#include "cutfiles/page_tiling.h"

namespace corvane {

struct Scene;
struct SheetParams;

enum class CutFormat { Svg, Pdf, Dxf };

// SVG with 1 mm as its user unit (width and height in mm equal to the viewBox, no transforms), one
// group per layer whose id is the layer's name.
bool writeCutSvg(const CutPattern& pattern, const std::string& path);

// PDF at 100 % on pages of `paper`, tiled (page_tiling.h): every page has its tile, its overlap
// marks and its number ("page 2 of 8, row 1, column 2"); the first holds the 50 mm test square.
bool writeCutPdf(const CutPattern& pattern, CutPaper paper, const std::string& path);

// DXF R12 in millimetres on the layers CUT, SEW, MOUNTAIN, VALLEY, NOTCH, TEXT: closed and open
// POLYLINEs, notches as LINEs, labels as TEXT (y upwards, as the patterns are seen from their top).
bool writeCutDxf(const CutPattern& pattern, const std::string& path);

// The settings the parameters give: "unit" and "seam allowance", and `name` for the labels.
CutSettings cutSettings(const SheetParams& params, const std::string& name);

// Builds the scene's cut pattern and writes it to `path` in `format` (`paper` for PDF only);
// prints "cut file PATH: N patches, W x H mm" (and ", P pages of A4") when it was written.
bool exportCutFile(const Scene& scene, const CutSettings& settings, CutFormat format, CutPaper paper,
                   const std::string& path);

}  // namespace corvane
