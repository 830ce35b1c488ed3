#pragma once
// Drawing the whole view from scratch, as every repaint does: the divider, the flat patterns
// through camera 0 in the left half, the overlays, the folded sheets through camera 1 in the right
// half and the ground grid, steered by the workbench's RenderOptions.

#include "view/canvas.h"
#include "view/view_overlays.h"

namespace corvane {

class CSheetMesh;
class DesignView;
class Workbench;

// Draws `workbench` into `canvas` at the size of `view`, applying its cameras. Without `overlays`
// only the divider and the pattern half are drawn (that fills the pattern half's depth buffer for
// lifting screen points onto it).
void drawView(Canvas& canvas, const Workbench& workbench, DesignView& view, const ViewOverlays* overlays);

// The flat pattern of every sheet for the texture of the 3-D sheets, on a width x height surface
// laid out by `layout` (the selected patch's sheet: its uvScale and bboxMin); stores that sheet's
// texAspectU and texAspectV. Clears to light grey first.
void drawPatternForTexture(Canvas& canvas, const Workbench& workbench, CSheetMesh& layout, int width, int height);

}  // namespace corvane
