#pragma once
// Moving points of the existing sketches while edit mode is on (the P key): in the pattern half a
// left press picks an outline or fold point or segment, a drag moves it, the release rebuilds and
// refolds the patch; without a button, what lies under the pointer is highlighted. Every event
// also reaches the camera handler.

#include "interaction/mode_handler.h"

namespace corvane::MsgHandling {

class CEditSketchIH : public mode_handler {
 public:
  explicit CEditSketchIH(Workbench& workbench);

  bool OnLButtonDown(int flags, int x, int y) override;
  bool OnLButtonUp(int flags, int x, int y) override;
  bool OnMouseMove(int flags, int x, int y) override;
  void OnEntering() override;
  void OnLeaving() override;

  bool dragging = false;
};

}  // namespace corvane::MsgHandling
