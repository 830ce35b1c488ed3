#include "interaction/camera_ih.h"

#include <algorithm>

#include "model/workbench.h"
#include "numerics/console.h"
#include "sketching/fold_sketch.h"
#include "view/camera_framing.h"
#include "view/design_view.h"

namespace corvane::MsgHandling {

namespace {

constexpr int kMeshModeFlatFill = 0, kMeshModeSolidLine = 3, kMeshModeNone = 5;

// Adds `delta` to a thick-fold setting, never going below 0.
void stepSetting(double& setting, double delta) { setting = std::max(0.0, setting + delta); }

// Flips a 0/1 option and prints "<what> = <new value>".
void toggle(int& option, const char* what) {
  // Any non-zero value counts as on and becomes 0.
  option = option ? 0 : 1;
  console().outf("%s = %d\n", what, option);
}

}  // namespace

CCameraIH::CCameraIH(Workbench& workbench) : mode_handler(workbench) {}

bool CCameraIH::OnLButtonDown(int, int x, int y) {
  DesignView* v = view();
  if (!v) return false;
  if (v->inPatternHalf(x)) {
    // Seeds are picked by hand only while seedRatio is 0; otherwise the press has no effect on the
    // patterns.
    if (renderOptions().seedRatio == 0) pickSeed(x, y);
  } else {
    dragCamera_ = 1;
    ViewCamera& camera = v->camera(1);
    camera.mode = kRotateMode;
    camera.BeginDrag(x, y);
  }
  // Done after a press over the patterns too, although it starts no drag; endDrag releases the
  // pointer in both cases.
  v->capturePointer();
  return true;
}

bool CCameraIH::OnLButtonUp(int, int, int) { return endDrag(); }

// Double-clicks in the 3-D half select the stack level of the thick fold under the pointer.
bool CCameraIH::OnLButtonDblClk(int, int x, int y) {
  DesignView* v = view();
  if (!v) return false;
  if (selectThickFoldLevel(x, y)) v->redraw();
  return true;
}

bool CCameraIH::OnRButtonDblClk(int, int x, int y) {
  if (!view()) return false;
  selectThickFoldLevel(x, y);
  return true;
}

bool CCameraIH::OnRButtonDown(int, int x, int y) { return beginPan(x, y, true); }

bool CCameraIH::OnRButtonUp(int, int, int) { return endDrag(); }

bool CCameraIH::OnMButtonDown(int, int x, int y) { return beginPan(x, y, false); }

bool CCameraIH::OnMButtonUp(int, int, int) { return endDrag(); }

bool CCameraIH::OnMouseWheel(int, int delta, int x, int y) {
  DesignView* v = view();
  if (!v) return false;
  // The point under the pointer stays there.
  Vec3 anchor;
  if (v->pointerAnchor(x, y, anchor))
    v->cameraAt(x).ZoomAbout(anchor, delta, v->sceneBox());
  else
    v->cameraAt(x).WheelStep(delta);
  v->redraw();
  return true;
}

// Only the drag's own camera moves: a drag that wanders into the other half must not pick up
// that camera's mode from an earlier drag. The left button never moves the pattern camera.
bool CCameraIH::OnMouseMove(int flags, int x, int y) {
  DesignView* v = view();
  if (!v) return false;
  if (!(flags & (ih::kLeftButtonFlag | ih::kRightButtonFlag | ih::kMiddleButtonFlag))) return false;
  // A pan of the patterns pauses while the left button is held as well; the move still counts as
  // handled.
  if (dragCamera_ < 0 || (dragCamera_ == 0 && (flags & ih::kLeftButtonFlag))) return true;
  v->camera(dragCamera_).Drag(x, y);
  v->redraw();
  return true;
}

bool CCameraIH::OnKeyDown(int key, int, int flags) {
  DesignView* v = view();
  if (!v) return false;
  SheetParams& p = params();
  RenderOptions& options = renderOptions();
  switch (key) {
    case 'C':
      break;
    case ih::kKeyLeft:
    case ih::kKeyRight:
      if (workbench_.thickFold && !workbench_.thickFold->hasSelection()) {
        stepSetting(p.Length, key == ih::kKeyRight ? p.delThick : -p.delThick);
        workbench_.ensureThickFold().solveLengths();
      }
      break;
    case ih::kKeyUp:
    case ih::kKeyDown:
      if (!workbench_.thickFold) break;
      if (workbench_.thickFold->hasSelection()) {
        workbench_.thickFold->moveSelection(key == ih::kKeyUp);
      } else {
        stepSetting(p.Thickness, key == ih::kKeyUp ? p.delThick : -p.delThick);
        workbench_.ensureThickFold().solveLengths();
      }
      break;
    case 'L':
      if (workbench_.thickFold) workbench_.ensureThickFold().randomize(p.nSeg);
      break;
    case ih::kKeyDelete:
      deleteSelectedFolds(p, scene(), sketchView());
      break;
    case 'F':
      // F frames the selection; with Shift (drawing folds, where it matters) it switches between
      // straight and freehand fold lines.
      if (flags & ih::kShiftFlag)
        toggle(p.sketchLine, "Press F: current line sketching model");
      else
        frameSelection(*v, workbench_);
      break;
    case 'M':
      toggle(p.multiSelect, "Press M: current select model");
      break;
    case 'P':
      toggle(workbench_.editModel, "Press P: current edit model");
      break;
    case 'Q':
      toggle(options.snapOn, "Press Q: current snap model");
      break;
    case 'R':
      v->camera(0).Reset();
      turnToThreeQuarterView(v->camera(1));
      frameDesign(*v, workbench_);
      break;
    case 'W':
      if (options.MeshMode != kMeshModeNone)
        options.MeshMode = options.MeshMode == kMeshModeSolidLine ? kMeshModeFlatFill : kMeshModeSolidLine;
      break;
    default:
      return false;
  }
  v->redraw();
  return true;
}

void CCameraIH::OnEntering() { console().chatter("entering [CCameraIH]\n"); }

bool CCameraIH::beginPan(int x, int y, bool redrawNow) {
  DesignView* v = view();
  if (!v) return false;
  dragCamera_ = v->cameraIndexAt(x);
  ViewCamera& camera = v->camera(dragCamera_);
  camera.mode = kPanMode;
  // The point under the pointer follows it.
  Vec3 anchor;
  camera.panDepth = v->pointerAnchor(x, y, anchor) && anchor.z() < 0 ? -anchor.z() : 0;
  camera.BeginDrag(x, y);
  v->capturePointer();
  if (redrawNow) v->redraw();
  return true;
}

// The finished turn is folded into the camera's matrix (the picture stays) and the drag forgotten.
bool CCameraIH::endDrag() {
  DesignView* v = view();
  if (!v) return false;
  if (dragCamera_ >= 0) {
    ViewCamera& camera = v->camera(dragCamera_);
    camera.EndDrag();
    camera.mode = kNoMode;
  }
  dragCamera_ = -1;
  // Outside the test above, because a press over the patterns captures the pointer without
  // starting a drag.
  v->releasePointer();
  return true;
}

bool CCameraIH::selectThickFoldLevel(int x, int y) {
  DesignView* v = view();
  Vec3 point;
  // Both callers have already checked the view. The tests run in order, so a position is
  // unprojected only in the 3-D half and with a thick fold present; a failed unprojection selects
  // nothing.
  if (!workbench_.thickFold || v->inPatternHalf(x) || !v->Unproject(x, y, point)) return false;
  // Only the height of the point under the pointer decides the level.
  workbench_.thickFold->selectLevelAt(point.y());
  return true;
}

void CCameraIH::pickSeed(int x, int y) {
  const int vertex = view()->PickVertex(x, y);
  console().chatterf("add vt %d\n", vertex);
  Scene& s = scene();
  if (vertex < 0 || s.selectedPatch < 0 || s.selectedPatch >= static_cast<int>(s.sheetPatches.size())) return;
  if (SheetPatch* patch = s.sheetPatches[s.selectedPatch].get()) patch->pickedSeeds.push_back(vertex);
}

}  // namespace corvane::MsgHandling
