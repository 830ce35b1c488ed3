#pragma once
// Drawing fold lines while Shift is held. The pointer becomes a disc as wide as a new fold in the
// colour of the current angle; a left drag draws a fold (straight or freehand), a double-click
// switches to click-by-click drawing. Up and Down change the current angle by 10 degrees, Left and
// Right the width by 0.05; a right drag selects the folds in a rectangle, whose angle and width
// can then be picked up or brushed on. Fold ends snap to the outline and to other folds while snap
// is on.

#include "interaction/mode_handler.h"

namespace corvane::MsgHandling {

class CFoldLineIH : public mode_handler {
 public:
  explicit CFoldLineIH(Workbench& workbench);

  bool OnLButtonDown(int flags, int x, int y) override;
  bool OnLButtonUp(int flags, int x, int y) override;
  bool OnLButtonDblClk(int flags, int x, int y) override;
  bool OnRButtonDown(int flags, int x, int y) override;
  bool OnRButtonUp(int flags, int x, int y) override;
  bool OnRButtonDblClk(int flags, int x, int y) override;
  bool OnMouseMove(int flags, int x, int y) override;
  // Answers false, so the camera handler receives the key as well.
  bool OnKeyDown(int key, int repeatCount, int flags) override;
  void OnEntering() override;
  void OnLeaving() override;

  int polylineMode = 0;      // 1 while drawing click by click
  double snapRadius = 20;    // half-size of the snap mark, pixels
  int snapX = 0, snapY = 0;  // the last snap point found

 private:
  // The new fold's half width in pixels.
  float projectedWidth() const;
  void addFold(ScreenStroke& stroke);
  void updateSnapMark(int x, int y, bool isStart);
  void placeCursor(int x, int y);
};

}  // namespace corvane::MsgHandling
