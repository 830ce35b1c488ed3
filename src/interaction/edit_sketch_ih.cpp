/*
 * Turns pointer events in the pattern half into edits of existing sketch points. A press picks and
 * sets the dragging flag, moves with the button held shift the point, and the release commits the
 * sketch before deforming the patches. The event handlers return false, so handlers further along
 * see the same events.
 */
#include "interaction/edit_sketch_ih.h"

#include "meshing/fold_refresh.h"
#include "numerics/console.h"
#include "sketching/sketch_edit.h"
#include "view/design_view.h"

namespace corvane::MsgHandling {

namespace {
const char* const kEditHint =
    "Edit sketches: drag an outline or fold point in the pattern half; the release rebuilds the patch | P to leave";
}

CEditSketchIH::CEditSketchIH(Workbench& workbench) : mode_handler(workbench) {}

bool CEditSketchIH::OnLButtonDown(int, int x, int y) {
  DesignView* v = view();
  if (!v) return false;
  dragging = v->inPatternHalf(x) && pickSketchPoint(scene(), Vec2(x, y), sketchView()).found;
  v->redraw();
  return false;
}

bool CEditSketchIH::OnMouseMove(int flags, int x, int y) {
  DesignView* v = view();
  if (!v || !v->inPatternHalf(x)) return false;
  const bool leftDown = flags & ih::kLeftButtonFlag;
  // After a press that picked nothing, neither branch runs while the button stays down.
  if (dragging && leftDown)
    dragSketchPoint(scene(), Vec2(x, y), sketchView());
  else if (!leftDown)
    pickSketchPoint(scene(), Vec2(x, y), sketchView());
  v->redraw();
  return false;
}

// The point stays where the drag last had it in the pattern half, so a release over the other half
// commits it as well.
bool CEditSketchIH::OnLButtonUp(int, int, int) {
  DesignView* v = view();
  // A press on a point sets the flag by itself, so releasing without movement still commits.
  if (!v || !dragging) return false;
  commitSketchEdit(scene(), params());
  deformEveryPatch(scene(), params());
  dragging = false;
  v->redraw();
  return false;
}

void CEditSketchIH::OnEntering() {
  console().chatter("entering [EditSketch] mode\n");
  showHint(kEditHint);
}

void CEditSketchIH::OnLeaving() { console().chatter("leaving [EditSketch] mode\n"); }

}  // namespace corvane::MsgHandling
