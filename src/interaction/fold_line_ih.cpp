/*
 * Draws folds from left-button strokes, selects folds with a right-button rectangle and adjusts
 * the current angle and width from the arrow keys. The stroke lives in the view's overlays: a
 * press creates it, moves extend it, and the release turns it into a fold. A double-click switches
 * to polylineMode, where releases fix vertices instead and the next double-click adds the fold.
 * Leaving the mode runs the same release or double-click code, so work in progress is finished
 * before the overlays are cleared.
 */
#include "interaction/fold_line_ih.h"

#include <algorithm>
#include <numbers>

#include "model/fold_controls.h"
#include "model/scene.h"
#include "model/workbench.h"
#include "numerics/console.h"
#include "numerics/jet_colormap.h"
#include "sketching/fold_selection.h"
#include "sketching/fold_sketch.h"
#include "sketching/fold_snap.h"
#include "view/design_view.h"

namespace corvane::MsgHandling {

namespace {

const char* const kFoldLineHint =
    "Folds: left drag draws a fold | Up/Down: angle | Left/Right: width | right drag: select folds | "
    "double-click: click by click | Delete: delete the selected folds | release Shift to leave";
constexpr double kAngleStep = 0.174532925199433;  // 10 degrees
constexpr double kWidthStep = 0.05;

Eigen::Vector4f jetColour(double angle, float alpha) {
  const Eigen::Vector3f& rgb = jetColorMap()[jetIndexForAngle(angle)];
  return Eigen::Vector4f(rgb.x(), rgb.y(), rgb.z(), alpha);
}

}  // namespace

CFoldLineIH::CFoldLineIH(Workbench& workbench) : mode_handler(workbench) {}

// The width counts as 0 while no patch is selected. Dereferences the view, so callers check it
// first.
float CFoldLineIH::projectedWidth() const {
  const double width = scene().selectedPatch >= 0 ? params().currentFoldWidth : 0;
  return static_cast<float>(view()->ProjectedLength(width));
}

void CFoldLineIH::updateSnapMark(int x, int y, bool isStart) {
  ViewOverlays& overlays = view()->overlays();
  const SketchHit hit = snapQuery(scene(), Vec2(x, y), isStart, sketchView());
  // On a miss the mark disappears, but snapX and snapY keep the last point found.
  if (hit.found) {
    snapX = static_cast<int>(hit.window.x());
    snapY = static_cast<int>(hit.window.y());
    overlays.snapPosition = Eigen::Vector2f(snapX, snapY);
    overlays.snapHalfSize = static_cast<float>(snapRadius);
  } else {
    overlays.snapPosition.setZero();
    overlays.snapHalfSize = 0;
  }
}

void CFoldLineIH::placeCursor(int x, int y) {
  ViewOverlays& overlays = view()->overlays();
  overlays.hasFoldCursor = true;
  overlays.cursorCentre = Eigen::Vector2f(x, y);
  overlays.cursorRadius = projectedWidth();
  overlays.cursorAngle = params().currentFoldAngle;
}

void CFoldLineIH::OnEntering() {
  console().chatter("CFoldLineIH::OnEntering\n");
  snapRadius = 20.0;
  polylineMode = 0;
  DesignView* v = view();
  if (!v) return;
  v->setPointerVisible(false);
  const Eigen::Vector2i pointer = v->pointerPosition();
  if (renderOptions().snapOn) updateSnapMark(pointer.x(), pointer.y(), true);
  placeCursor(pointer.x(), pointer.y());
  showHint(kFoldLineHint);
  v->redraw();
}

void CFoldLineIH::OnLeaving() {
  // These handlers ignore the coordinates, so zeros will do. In polylineMode the double-click adds
  // a fold if the stroke has two points and resets the flag; otherwise the releases finish a
  // pending stroke and rectangle, and do nothing if there is none.
  if (polylineMode) {
    OnLButtonDblClk(0, 0, 0);
  } else {
    OnLButtonUp(0, 0, 0);
    OnRButtonUp(0, 0, 0);
  }
  DesignView* v = view();
  if (!v) return;
  v->setPointerVisible(true);
  ViewOverlays& overlays = v->overlays();
  overlays.hasFoldCursor = false;
  overlays.cursorCentre.setZero();
  overlays.cursorRadius = 0;
  overlays.cursorAngle = 0;
  overlays.snapPosition.setZero();
  overlays.snapHalfSize = 0;
  v->redraw();
}

bool CFoldLineIH::OnLButtonDown(int, int x, int y) {
  if (!view()) return false;
  // In polylineMode the press leaves the stroke alone, because it holds the vertices fixed so far.
  if (!polylineMode) newStroke(x, y, projectedWidth()).colour = jetColour(params().currentFoldAngle, 0.5f);
  redraw();
  return true;
}

bool CFoldLineIH::OnMouseMove(int flags, int x, int y) {
  DesignView* v = view();
  if (!v) return false;
  ScreenStroke* s = stroke();
  // The left button wins when both are down. Snap queries pass isStart as false while a stroke is
  // being drawn and true while hovering, when the next press would start one.
  if (flags & ih::kLeftButtonFlag) {
    if (s) {
      if (params().sketchLine || polylineMode)
        moveRubberBand(*s, x, y);
      else
        addFreehandPoint(*s, x, y, static_cast<float>(params().samplePixs / 2));
    }
    if (renderOptions().snapOn) updateSnapMark(x, y, false);
  } else if (flags & ih::kRightButtonFlag) {
    ViewOverlays& overlays = v->overlays();
    if (overlays.hasSelectionRect) overlays.rectCorner1 = Eigen::Vector2f(x, y);
  } else if (polylineMode) {
    if (s) moveRubberBand(*s, x, y);
  } else {
    if (renderOptions().snapOn) updateSnapMark(x, y, true);
    placeCursor(x, y);
  }
  v->redraw();
  return true;
}

// A drawn stroke of at least two points becomes a fold with the current angle and width.
bool CFoldLineIH::OnLButtonUp(int, int, int) {
  if (!view()) return false;
  if (ScreenStroke* s = stroke()) {
    // Outside polylineMode the stroke ends here, and one with fewer than two points is dropped
    // without adding a fold. In polylineMode the release fixes the current vertex and keeps the
    // stroke for the next one.
    if (!polylineMode) {
      if (s->points.size() >= 2) {
        if (params().sketchLine)
          fixVertex(*s, static_cast<float>(params().samplePixs / 2));
        else
          smoothStroke(*s);
        addFold(*s);
      }
      deleteStroke();
    } else if (!s->points.empty()) {
      fixVertex(*s, static_cast<float>(params().samplePixs / 2));
    }
  }
  redraw();
  return true;
}

bool CFoldLineIH::OnLButtonDblClk(int, int x, int y) {
  if (!view()) return false;
  if (polylineMode) {
    if (ScreenStroke* s = stroke(); s && s->points.size() >= 2) addFold(*s);
    // The stroke is gone before the button comes up again, so the release that follows finds
    // nothing to fix. After the opening double-click, by contrast, the release fixes a vertex of
    // the new stroke.
    deleteStroke();
  } else {
    newStroke(x, y, projectedWidth());
  }
  polylineMode = !polylineMode;
  redraw();
  return true;
}

bool CFoldLineIH::OnRButtonDown(int, int x, int y) {
  DesignView* v = view();
  if (!v) return false;
  ViewOverlays& overlays = v->overlays();
  overlays.hasSelectionRect = true;
  // Both corners start at the press, so a click without movement gives a rectangle of zero size.
  overlays.rectCorner0 = overlays.rectCorner1 = Eigen::Vector2f(x, y);
  v->redraw();
  return true;
}

// Selects the folds in the rectangle, then picks up their parameters or brushes the current ones
// onto them.
bool CFoldLineIH::OnRButtonUp(int, int, int) {
  DesignView* v = view();
  if (!v) return false;
  ViewOverlays& overlays = v->overlays();
  if (overlays.hasSelectionRect) {
    // Clearing the flag makes a second release harmless, which OnLeaving relies on when no right
    // drag is under way.
    overlays.hasSelectionRect = false;
    SheetParams& p = params();
    selectFoldsInRect(scene(), overlays.rectCorner0.cast<double>(), overlays.rectCorner1.cast<double>(), p,
                      sketchView());
    // Picking up takes precedence when both options are on. The current angle is in radians, while
    // the brush is passed degrees: one key step of 0.1745 becomes 10.
    if (p.pickParam)
      getSelectedFoldParams(scene(), p.currentFoldAngle, p.currentFoldWidth);
    else if (p.paramBrush)
      setSelectedFoldParams(p, p.currentFoldAngle * 180 / std::numbers::pi, p.currentFoldWidth, scene());
  }
  v->redraw();
  return true;
}

bool CFoldLineIH::OnRButtonDblClk(int, int, int) { return view() != nullptr; }

bool CFoldLineIH::OnKeyDown(int key, int, int) {
  DesignView* v = view();
  if (!v) return false;
  SheetParams& p = params();
  switch (key) {
    case ih::kKeyUp:
      // The angle is clamped to half a turn either way and the width to 0 through 1. From 0, 18
      // presses of Up reach 180 degrees, and a further press stays there.
      p.currentFoldAngle = std::min(p.currentFoldAngle + kAngleStep, std::numbers::pi);
      break;
    case ih::kKeyDown:
      p.currentFoldAngle = std::max(p.currentFoldAngle - kAngleStep, -std::numbers::pi);
      break;
    case ih::kKeyLeft:
      p.currentFoldWidth = std::max(p.currentFoldWidth - kWidthStep, 0.0);
      break;
    case ih::kKeyRight:
      p.currentFoldWidth = std::min(p.currentFoldWidth + kWidthStep, 1.0);
      break;
    default:
      return false;
  }
  // A key event carries no position, so the pointer is asked for; placing the cursor again
  // refreshes its radius and colour angle.
  const Eigen::Vector2i pointer = v->pointerPosition();
  placeCursor(pointer.x(), pointer.y());
  v->redraw();
  return false;
}

void CFoldLineIH::addFold(ScreenStroke& stroke) {
  addFoldStroke(windowPolyline(stroke), scene(), stroke.closed, params(), sketchView());
  // The fold controls are optional; the fold is added either way.
  if (FoldControls* controls = workbench_.foldControls) controls->ShowFoldControls(true);
}

}  // namespace corvane::MsgHandling
