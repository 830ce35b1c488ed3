#pragma once
// What the interaction modes share: the workbench they act on and its view. Every mode answers
// false to every event while the workbench has no view yet (the handler tree is built before the
// window), and reaches the design through the workbench.

#include "interaction/input_handler.h"
#include "model/sketch_view.h"
#include "numerics/types.h"

namespace corvane {

class DesignView;
struct Scene;
struct SheetParams;
struct RenderOptions;
struct ScreenStroke;
class Workbench;

namespace MsgHandling {

class mode_handler : public ih::input_handler {
 protected:
  // `workbench` (not owned) must outlive the handler.
  explicit mode_handler(Workbench& workbench) : workbench_(workbench) {}

  DesignView* view() const;
  Scene& scene() const;
  SheetParams& params() const;
  RenderOptions& renderOptions() const;
  // The view's conversions and hooks for the design operations.
  SketchView sketchView() const;
  void redraw() const;
  void showHint(const char* hint) const;

  // The view's stroke: a new one at (x, y) replaces any old one; deleting leaves none.
  ScreenStroke* stroke() const;
  ScreenStroke& newStroke(float x, float y, float halfWidth) const;
  void deleteStroke() const;

  Workbench& workbench_;
};

// The stroke's points as a window polyline for the design operations.
Polyline windowPolyline(const ScreenStroke& stroke);

// The hint of the idle state, shown when no drawing mode is active.
extern const char* const kIdleModeHint;

}  // namespace MsgHandling
}  // namespace corvane
