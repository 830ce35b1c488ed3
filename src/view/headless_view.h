#pragma once
// The view without a window: for tests and the command line. It has a size, the two cameras and
// a pointer position that the caller sets; redraw requests and texture renders are only counted,
// pointer visibility, capture and the mode hint only remembered.

#include "view/design_view.h"

namespace corvane {

class HeadlessView : public DesignView {
 public:
  // A view of width x height pixels over `workbench` (not owned, may be null).
  HeadlessView(const Workbench* workbench, int width, int height);

  void redraw() override { ++redrawRequests_; }
  Eigen::Vector2i pointerPosition() const override { return pointer_; }
  void setPointerVisible(bool visible) override { pointerVisible_ = visible; }
  void capturePointer() override { pointerCaptured_ = true; }
  void releasePointer() override { pointerCaptured_ = false; }
  void showModeHint(const std::string& hint) override { modeHint_ = hint; }
  void renderPatternTexture() override { ++textureRenders_; }

  void setPointerPosition(int x, int y) { pointer_ = Eigen::Vector2i(x, y); }
  // How many redraws were asked for since construction.
  int redrawRequests() const { return redrawRequests_; }
  int textureRenders() const { return textureRenders_; }
  bool pointerVisible() const { return pointerVisible_; }
  bool pointerCaptured() const { return pointerCaptured_; }
  const std::string& modeHint() const { return modeHint_; }

 private:
  Eigen::Vector2i pointer_ = Eigen::Vector2i::Zero();
  int redrawRequests_ = 0;
  int textureRenders_ = 0;
  bool pointerVisible_ = true;
  bool pointerCaptured_ = false;
  std::string modeHint_;
};

}  // namespace corvane
