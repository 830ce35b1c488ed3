/*
 * Turns pointer, wheel and key input into camera motion for a view with two halves. A press
 * chooses a camera, sets its mode and begins its drag; moves then go to that camera wherever the
 * pointer wanders, until a release ends the drag. The index dragCamera_ ties these steps together.
 */
#include "interaction/camera_drag_handler.h"

#include "view/design_view.h"

namespace corvane::ih {

camera_drag_ih::camera_drag_ih(DesignView& view) : view_(view) {}

bool camera_drag_ih::OnLButtonDown(int, int x, int y) {
  // The press is taken as handled but starts no drag, so the moves after it find dragCamera_ at -1
  // and change nothing.
  if (view_.inPatternHalf(x)) return true;
  dragCamera_ = 1;
  ViewCamera& camera = view_.camera(1);
  camera.mode = kRotateMode;
  camera.BeginDrag(x, y);
  return true;
}

bool camera_drag_ih::OnLButtonUp(int, int, int) { return endDrag(); }

bool camera_drag_ih::OnRButtonDown(int, int x, int y) { return beginPan(x, y); }

bool camera_drag_ih::OnRButtonUp(int, int, int) { return endDrag(); }

bool camera_drag_ih::OnMButtonDown(int, int x, int y) { return beginPan(x, y); }

bool camera_drag_ih::OnMButtonUp(int, int, int) { return endDrag(); }

bool camera_drag_ih::OnMouseWheel(int, int delta, int x, int) {
  view_.cameraAt(x).WheelStep(delta);
  view_.redraw();
  return true;
}

bool camera_drag_ih::OnMouseMove(int flags, int x, int y) {
  if (!(flags & (kLeftButtonFlag | kRightButtonFlag | kMiddleButtonFlag))) return false;
  if (dragCamera_ < 0) return true;
  view_.camera(dragCamera_).Drag(x, y);
  view_.redraw();
  return true;
}

bool camera_drag_ih::OnKeyDown(int key, int, int) {
  if (key != letterKey('R')) return false;
  view_.camera(0).Reset();
  view_.camera(1).Reset();
  view_.redraw();
  return true;
}

bool camera_drag_ih::beginPan(int x, int y) {
  dragCamera_ = view_.cameraIndexAt(x);
  ViewCamera& camera = view_.camera(dragCamera_);
  camera.mode = kPanMode;
  camera.BeginDrag(x, y);
  return true;
}

// The finished turn is folded into the camera's matrix (the picture stays) and the drag forgotten.
bool camera_drag_ih::endDrag() {
  // A release without a drag, as after a left press over the patterns, skips the camera and the
  // redraw.
  if (dragCamera_ >= 0) {
    ViewCamera& camera = view_.camera(dragCamera_);
    camera.EndDrag();
    camera.mode = kNoMode;
    view_.redraw();
  }
  dragCamera_ = -1;
  return true;
}

}  // namespace corvane::ih
