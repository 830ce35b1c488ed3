#pragma once
// The program's handler tree over a workbench with a headless 1200 x 800 view, driven by recorded
// events as the window would deliver them, and a fold-control page that only counts its calls.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "interaction/interaction_tree.h"
#include "model/fold_controls.h"
#include "model/scene.h"
#include "model/workbench.h"
#include "support/test_support.h"
#include "view/headless_view.h"

namespace corvane::testing {

using namespace ih;

struct CountingFoldControls : FoldControls {
  std::vector<bool> calls;
  void ShowFoldControls(bool show) override { calls.push_back(show); }
};

struct ModeFixture : ::testing::Test {
  static constexpr int kWidth = 1200, kHeight = 800;

  ConsoleCapture capture;
  Workbench wb;
  HeadlessView view{&wb, kWidth, kHeight};
  CountingFoldControls sliders;
  MsgHandling::InteractionModes modes;

  ModeFixture() {
    wb.designView = &view;
    wb.foldControls = &sliders;
    modes = MsgHandling::buildInteractionTree(wb);
  }
  ~ModeFixture() override { wb.interactionRoot.reset(); }

  Scene& scene() { return *wb.scene; }
  const input_handler* state() const { return modes.machine->currentState().get(); }

  bool send(const InputEvent& event) { return deliverEvent(*wb.interactionRoot, event); }
  bool keyDown(int key, int flags = 0) { return send(keyEvent(EventKind::KeyDown, key, 1, flags)); }
  bool keyUp(int key) { return send(keyEvent(EventKind::KeyUp, key)); }
  bool mouse(EventKind kind, int flags, const Vec2& p) {
    view.setPointerPosition(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
    return send(mouseEvent(kind, flags, static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))));
  }
  // A drag with the left button through `pixels` (press at the first, release at the last), the
  // pointer passing every `step` pixels along each segment.
  void leftDrag(const std::vector<Vec2>& pixels, double step = 5, int modifiers = 0) {
    mouse(EventKind::LButtonDown, kLeftButtonFlag | modifiers, pixels.front());
    for (size_t i = 1; i < pixels.size(); ++i) {
      const Vec2 a = pixels[i - 1], b = pixels[i];
      const int n = std::max(1, static_cast<int>(std::ceil((b - a).norm() / step)));
      for (int k = 1; k <= n; ++k) mouse(EventKind::MouseMove, kLeftButtonFlag | modifiers, a + (b - a) * k / n);
    }
    mouse(EventKind::LButtonUp, modifiers, pixels.back());
  }
  // A closed freehand loop: a circle of `radius` pixels about `centre`, back to its start.
  void drawCircle(const Vec2& centre, double radius) {
    std::vector<Vec2> ring;
    for (int k = 0; k <= 72; ++k) {
      const double a = 2 * std::numbers::pi * k / 72;
      ring.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
    }
    leftDrag(ring);
  }
  // With Ctrl held: the closed circle becomes a new selected patch.
  void sketchCirclePatch(const Vec2& centre = Vec2(300, 400), double radius = 150) {
    keyDown(kKeyCtrl);
    drawCircle(centre, radius);
    keyUp(kKeyCtrl);
  }
  // With Shift held: a straight fold from pixel a to pixel b.
  void drawFoldLine(const Vec2& a, const Vec2& b) {
    keyDown(kKeyShift);
    leftDrag({a, b});
    keyUp(kKeyShift);
  }
};

}  // namespace corvane::testing
