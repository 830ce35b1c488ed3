#pragma once
// The analysis displays laid over a patch: in the pattern half the fold field (glyphs, angle field,
// convolution image or traced streamlines), a vertex's diffusion stencil, principal directions,
// sew groups and vertex markers; in the 3-D half fold edges, fold stencils, vertex frames, the
// seed, principal directions and the border; and the fold-check figure. Each is switched by its
// render option and draws data other parts own.

#include <string>

#include "view/canvas.h"

namespace corvane {

class CSheetMesh;
class SheetPatch;
class Workbench;
struct RenderOptions;

// Before a repaint: computes the LIC image of every patch about to show it (showFoldlet on,
// showStreamline kStreamlineImage, the image not computed for the current fold field) whose fold
// field matches its sheet. With a `dumpName` (kFieldLicFile) and the workbench's dump folder set,
// the image is also written as text to that file in that folder; otherwise nothing is written.
// Patches without a fold field are left alone, without a message, so that repaints do not repeat
// one.
void prepareStreamlineImages(Workbench& workbench, const std::string& dumpName);

// The pattern extras of one patch, after its flat sheet (lighting and depth test off).
void drawPatternExtras(Canvas& canvas, const CSheetMesh& sheet, const SheetPatch& patch, const RenderOptions& options);

// The 3-D extras of one patch, after its folded sheet.
void drawSheetExtras3d(Canvas& canvas, const CSheetMesh& sheet, const SheetPatch& patch, const RenderOptions& options);

// Whether the fold-check figure replaces the sheets: foldCheckA or foldCheckT is not -1.
bool showsFoldCheck(const RenderOptions& options);

// A unit disc folded along the axis at angle foldCheckA (degrees), each half tilted out of the
// plane z = 0 by foldCheckT (degrees): two fans, lit from both sides, and the axis in black.
void drawFoldCheckFigure(Canvas& canvas, const RenderOptions& options);

}  // namespace corvane
