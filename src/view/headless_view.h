#pragma once
// The view without a window: for tests and the command line. It has a size, the two cameras and
// a pointer position that the caller sets; redraw requests are only counted.

#include "view/design_view.h"

namespace corvane {

class HeadlessView : public DesignView {
 public:
  // A view of width x height pixels over `workbench` (not owned, may be null).
  HeadlessView(const Workbench* workbench, int width, int height);

  void redraw() override { ++redrawRequests_; }
  Eigen::Vector2i pointerPosition() const override { return pointer_; }

  void setPointerPosition(int x, int y) { pointer_ = Eigen::Vector2i(x, y); }
  // How many redraws were asked for since construction.
  int redrawRequests() const { return redrawRequests_; }

 private:
  Eigen::Vector2i pointer_ = Eigen::Vector2i::Zero();
  int redrawRequests_ = 0;
};

}  // namespace corvane
