/*
 * Turns left-button events into a screen stroke and a finished stroke into a patch, along two
 * paths chosen by polylineMode. Freehand, the press starts the stroke, moves extend it and the
 * release ends it; click by click, releases fix vertices and a double-click ends it. Both paths
 * hand the stroke to createPatch before deleting it.
 */
#include "interaction/sketch_ih.h"

#include "meshing/patch_sheet.h"
#include "model/scene.h"
#include "params/sheet_params.h"
#include "view/camera_framing.h"
#include "view/design_view.h"

namespace corvane::MsgHandling {

namespace {
const char* const kSketchHint =
    "Outline: drag a closed loop with the left button | double-click: click by click, double-click again to "
    "finish | release Ctrl to leave";
const Eigen::Vector4f kOutlineColour(1, 0, 0, 0.5f);
}  // namespace

CSketchIH::CSketchIH(Workbench& workbench) : mode_handler(workbench) {}

bool CSketchIH::OnLButtonDown(int, int x, int y) {
  if (!view()) return false;
  if (!polylineMode) newStroke(x, y, 0).colour = kOutlineColour;
  redraw();
  return true;
}

bool CSketchIH::OnMouseMove(int, int x, int y) {
  ScreenStroke* s = stroke();
  if (!s) return false;
  if (polylineMode)
    moveRubberBand(*s, x, y);
  else
    addFreehandPoint(*s, x, y, static_cast<float>(params().samplePixs));
  redraw();
  return false;
}

// A freehand outline becomes a patch only once it has closed on itself; an open one is dropped.
bool CSketchIH::OnLButtonUp(int, int, int) {
  if (!view()) return false;
  if (ScreenStroke* s = stroke()) {
    if (!polylineMode) {
      if (s->closed) {
        smoothStroke(*s);
        createPatch(*s);
      }
      deleteStroke();
    } else if (!s->points.empty()) {
      fixVertex(*s, static_cast<float>(params().samplePixs / 2));
    }
  }
  redraw();
  return true;
}

// Each double-click flips the mode: the first starts a fresh stroke and the next ends it, where a
// stroke of fewer than two points is deleted without making a patch.
bool CSketchIH::OnLButtonDblClk(int, int x, int y) {
  if (!view()) return false;
  if (polylineMode) {
    if (ScreenStroke* s = stroke(); s && s->points.size() >= 2) {
      endPolyline(*s, static_cast<float>(params().samplePixs / 2));
      createPatch(*s);
    }
    deleteStroke();
  } else {
    newStroke(x, y, 0);
  }
  polylineMode = !polylineMode;
  redraw();
  return true;
}

bool CSketchIH::OnRButtonDown(int, int, int) { return view() != nullptr; }
bool CSketchIH::OnRButtonUp(int, int, int) { return view() != nullptr; }
bool CSketchIH::OnMButtonDown(int, int, int) { return view() != nullptr; }
bool CSketchIH::OnMButtonUp(int, int, int) { return view() != nullptr; }

// A stroke left over from before is finished first.
void CSketchIH::OnEntering() {
  // Has to come before the mode is reset, because the release handler chooses its branch by
  // polylineMode.
  OnLButtonUp(ih::kLeftButtonFlag, 0, 0);
  polylineMode = 0;
  showHint(kSketchHint);
}

// The zero coordinates go unused: the double-click handler reads x and y only when it starts a
// polyline, and the release handler ignores them.
void CSketchIH::OnLeaving() {
  if (polylineMode)
    OnLButtonDblClk(0, 0, 0);
  else
    OnLButtonUp(0, 0, 0);
}

void CSketchIH::createPatch(const ScreenStroke& stroke) {
  // Set before the call below, which is given this same scene.
  scene().reso = params().meshReso;
  // A new sheet is framed in both halves; the 3-D half keeps the turn the user gave it.
  if (createPatchFromStroke(windowPolyline(stroke), sketchView().toDesign, scene(), params()) > 0)
    frameDesign(*view(), workbench_, FramingTurn::Keep);
}

}  // namespace corvane::MsgHandling
