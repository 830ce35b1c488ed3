/*
 * Gives the modes their access to the workbench, its view and the stroke kept in the view's
 * overlays. Each call looks the view up afresh, so a view set after the handlers were built is
 * found. Redraw, hints and stroke deletion do nothing without a view.
 */
#include "interaction/mode_handler.h"

#include "model/workbench.h"
#include "view/design_view.h"
#include "view/view_sketch_hooks.h"

namespace corvane::MsgHandling {

const char* const kIdleModeHint =
    "Ctrl: draw an outline | Shift: draw folds | left drag on the right: turn | right drag: pan | wheel: zoom | "
    "R: frame the design | F: frame the selection | P: edit sketches | Shift+F: straight fold lines | M: multi select "
    "| "
    "Q: snap | W: mesh lines";

DesignView* mode_handler::view() const { return workbench_.designView; }

// Dereferences the workbench's scene, which must therefore be set before a mode uses it.
Scene& mode_handler::scene() const { return *workbench_.scene; }

SheetParams& mode_handler::params() const { return workbench_.sheetParams; }

RenderOptions& mode_handler::renderOptions() const { return workbench_.renderOptions; }

SketchView mode_handler::sketchView() const { return sketchViewOf(workbench_); }

void mode_handler::redraw() const {
  if (DesignView* v = view()) v->redraw();
}

void mode_handler::showHint(const char* hint) const {
  if (DesignView* v = view()) v->showModeHint(hint);
}

ScreenStroke* mode_handler::stroke() const { return view() ? view()->overlays().currentStroke.get() : nullptr; }

// Needs a view, so callers check it first. Replacing the stroke invalidates pointers obtained
// earlier from stroke().
ScreenStroke& mode_handler::newStroke(float x, float y, float halfWidth) const {
  auto& slot = view()->overlays().currentStroke;
  slot = std::make_unique<ScreenStroke>(x, y, halfWidth);
  return *slot;
}

void mode_handler::deleteStroke() const {
  if (DesignView* v = view()) v->overlays().currentStroke.reset();
}

// Keeps the point order but not the closed flag, which addFold passes on separately.
Polyline windowPolyline(const ScreenStroke& stroke) {
  Polyline points;
  points.reserve(stroke.points.size());
  for (const ScreenPoint& p : stroke.points) points.emplace_back(p.x(), p.y());
  return points;
}

}  // namespace corvane::MsgHandling
