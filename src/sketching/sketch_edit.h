#pragma once
// Sketch editing: picking and dragging points and segments of the selected patch's outer outline
// loop and of its fold strokes, and rebuilding the patch from the edited sketch. The scene's edit
// members hold the state from a successful pick to the commit.

#include "model/sketch_view.h"
#include "numerics/types.h"

namespace corvane {

struct Scene;
struct SheetParams;

// Looks for what lies under the window point `window` on the selected patch, in this order: a
// point of the outer loop within reso/2, a segment of that loop within reso/2, a fold-stroke point
// within reso/4, a fold-stroke segment within reso/2 (strokes in id order). Fills the edit state:
// editKind 0 (loop) or 1 (stroke); for the loop editIndex is the point (editPoint -1) or the
// segment (editPoint 0); for a stroke editIndex is its id and editPoint the point or -1 for the
// whole stroke. Returns found and the picked position in window coordinates, or not found (edit
// indices -1) and `window` unchanged.
SketchHit pickSketchPoint(Scene& scene, const Vec2& window, const SketchView& view);

// Moves what was picked to the design point under `window`: a loop point or a stroke point with
// the rest of its polyline following (the loop keeps its point half-way round, a stroke its two
// ends), a loop segment's two end points or a whole stroke by the pointer's offset from the picked
// position. editPreview shows the moved polyline or segment. Returns false, changing nothing,
// without a pick or a selected patch; an edit state that no longer fits the patch's outline or
// strokes is dropped.
bool dragSketchPoint(Scene& scene, const Vec2& window, const SketchView& view);

// Rebuilds the selected patch from its edited sketch (buildPatchSheet), hands it its fold
// parameters, refreshes the sewing border and, when it has seams, runs the sew optimisation (the
// sewing arcs of a patch without seams stay), then ends the edit. Folds
// the edit leaves partly outside the patch are cut at the outline as drawing cuts them (a closed one
// reaching out is dropped), each said on the console. The caller refolds every patch afterwards.
// Returns false without a pick or a selected patch; an edit whose outline would cross itself, meet
// or lose a hole, or whose sheet cannot be built is refused with the reason, and the patch goes
// back to how it was before the drag.
bool commitSketchEdit(Scene& scene, const SheetParams& params);

}  // namespace corvane
