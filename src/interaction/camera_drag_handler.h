#pragma once
// Turning, moving and scaling the two cameras of the view with the pointer: a left drag in the
// right half turns the 3-D camera (the flat patterns are never turned), a right or middle drag pans
// the camera under the pointer, a wheel notch scales it about the scene centre, the R key resets
// both cameras. Every change asks the view for a redraw.

#include "interaction/input_handler.h"

namespace corvane {
class DesignView;
}

namespace corvane::ih {

class camera_drag_ih : public input_handler {
 public:
  // `view` (not owned) must outlive the handler.
  explicit camera_drag_ih(DesignView& view);

  bool OnLButtonDown(int flags, int x, int y) override;
  bool OnLButtonUp(int flags, int x, int y) override;
  bool OnRButtonDown(int flags, int x, int y) override;
  bool OnRButtonUp(int flags, int x, int y) override;
  bool OnMButtonDown(int flags, int x, int y) override;
  bool OnMButtonUp(int flags, int x, int y) override;
  bool OnMouseWheel(int flags, int delta, int x, int y) override;
  // Drags the camera that the drag started on; false while no button is down.
  bool OnMouseMove(int flags, int x, int y) override;
  bool OnKeyDown(int key, int repeatCount, int flags) override;

 private:
  bool beginPan(int x, int y);
  bool endDrag();

  DesignView& view_;
  int dragCamera_ = -1;  // the camera of the drag in progress, -1 for none
};

}  // namespace corvane::ih
