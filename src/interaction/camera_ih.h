#pragma once
// The camera handler, last in the root sequence: it receives every event the active mode leaves.
// A left drag in the right half turns the 3-D camera (the flat patterns are never turned), a
// right or middle drag pans the camera under the pointer, a wheel notch scales it, and the keys
// toggle drawing options, reset the cameras and delete the selected folds. A left click in the
// pattern half picks a streamline seed while "seed ratio" is 0. With a thick fold, a double-click
// in the 3-D half selects the stack level under the pointer, Up and Down move the selected layer
// (or change "Thickness" by "delThick" when none is selected), Left and Right change "Length" by
// "delThick", and L picks a new random stacking order of "nSeg" layers.

#include "interaction/mode_handler.h"

namespace corvane::MsgHandling {

class CCameraIH : public mode_handler {
 public:
  explicit CCameraIH(Workbench& workbench);

  bool OnLButtonDown(int flags, int x, int y) override;
  bool OnLButtonUp(int flags, int x, int y) override;
  bool OnLButtonDblClk(int flags, int x, int y) override;
  bool OnRButtonDown(int flags, int x, int y) override;
  bool OnRButtonUp(int flags, int x, int y) override;
  bool OnRButtonDblClk(int flags, int x, int y) override;
  bool OnMButtonDown(int flags, int x, int y) override;
  bool OnMButtonUp(int flags, int x, int y) override;
  bool OnMouseWheel(int flags, int delta, int x, int y) override;
  // Drags the camera that the drag started on; false while no button is down.
  bool OnMouseMove(int flags, int x, int y) override;
  bool OnKeyDown(int key, int repeatCount, int flags) override;
  void OnEntering() override;

 private:
  bool beginPan(int x, int y, bool redrawNow);
  bool endDrag();
  void pickSeed(int x, int y);
  // With a thick fold and (x, y) in the 3-D half: selects the level at the lifted point's height
  // (or clears the selection) and returns true; false when there is nothing to select from.
  bool selectThickFoldLevel(int x, int y);

  int dragCamera_ = -1;  // the camera of the drag in progress, -1 for none
};

}  // namespace corvane::MsgHandling
