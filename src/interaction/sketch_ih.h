#pragma once
// Drawing a new patch outline while Ctrl is held: freehand, a left drag that comes back to its
// start closes the outline and makes the patch; or click by click after a double-click, finished
// by the next double-click. Releasing Ctrl ends the drawing as a release or double-click would.

#include "interaction/mode_handler.h"

namespace corvane::MsgHandling {

class CSketchIH : public mode_handler {
 public:
  explicit CSketchIH(Workbench& workbench);

  bool OnLButtonDown(int flags, int x, int y) override;
  bool OnLButtonUp(int flags, int x, int y) override;
  bool OnLButtonDblClk(int flags, int x, int y) override;
  // The right and middle buttons are swallowed: no panning while an outline is drawn.
  bool OnRButtonDown(int flags, int x, int y) override;
  bool OnRButtonUp(int flags, int x, int y) override;
  bool OnMButtonDown(int flags, int x, int y) override;
  bool OnMButtonUp(int flags, int x, int y) override;
  // Extends the stroke and answers false: the camera handler sees the move too.
  bool OnMouseMove(int flags, int x, int y) override;
  void OnEntering() override;
  void OnLeaving() override;

  int polylineMode = 0;  // 1 while drawing click by click

 private:
  void createPatch(const ScreenStroke& stroke);
};

}  // namespace corvane::MsgHandling
