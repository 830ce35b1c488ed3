#include "interaction/camera_ih.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/workbench.h"
#include "support/test_support.h"
#include "view/camera_projection.h"
#include "view/headless_view.h"

namespace corvane::ih {
namespace {

constexpr int kWidth = 1200, kHeight = 800;

struct Fixture {
  Workbench wb;
  HeadlessView view{&wb, kWidth, kHeight};
  MsgHandling::CCameraIH handler{wb};
  Fixture() { wb.designView = &view; }

  // A drag with `button` from (x0, y) to (x1, y) in steps of 10 pixels.
  void drag(EventKind down, EventKind up, int buttonFlag, int x0, int x1, int y) {
    deliverEvent(handler, mouseEvent(down, buttonFlag, x0, y));
    const int step = x1 > x0 ? 10 : -10;
    for (int x = x0 + step; step > 0 ? x <= x1 : x >= x1; x += step)
      deliverEvent(handler, mouseEvent(EventKind::MouseMove, buttonFlag, x, y));
    deliverEvent(handler, mouseEvent(up, 0, x1, y));
  }
};

// As a new view sets the camera up: the pattern camera unturned, the 3-D camera at the
// three-quarter view.
bool untouched(const ViewCamera& camera, int index) {
  const HeadlessView fresh(nullptr, kWidth, kHeight);
  const ViewCamera& start = fresh.camera(index);
  return camera.rotation.isApprox(start.rotation) && camera.translation.isZero() && camera.scale.isOnes() &&
         camera.trackball.orientation.coeffs().isApprox(Eigen::Quaternionf::Identity().coeffs());
}

// The pixel (origin top-left) that model point `p` shows at through camera `index`.
Eigen::Vector2d pixelOf(HeadlessView& view, int index, const Vec3& p) {
  const ViewCamera& camera = view.applyCamera(index);
  Vec3 window;
  EXPECT_TRUE(projectPoint(camera, p, window));
  return {window.x(), camera.viewport[3] - window.y()};
}

// A right (or middle) drag holds the pattern point under the pointer under it, pixel for pixel;
// the right camera stays.
TEST(CameraHandler, RightDragPansThePatternPointUnderThePointerWithIt) {
  Fixture f;
  Vec3 grabbed;
  ASSERT_TRUE(f.view.Unproject(100, 400, grabbed));
  f.drag(EventKind::RButtonDown, EventKind::RButtonUp, kRightButtonFlag, 100, 500, 400);
  const Eigen::Vector2d moved = pixelOf(f.view, 0, grabbed);
  EXPECT_NEAR(moved.x(), 500, 0.5);
  EXPECT_NEAR(moved.y(), 400, 0.5);
  EXPECT_TRUE(untouched(f.view.camera(1), 1));
  EXPECT_EQ(f.view.camera(0).mode, kNoMode);
  ASSERT_TRUE(f.view.Unproject(100, 700, grabbed));
  deliverEvent(f.handler, mouseEvent(EventKind::MButtonDown, kMiddleButtonFlag, 100, 700));
  deliverEvent(f.handler, mouseEvent(EventKind::MouseMove, kMiddleButtonFlag, 100, 100));
  deliverEvent(f.handler, mouseEvent(EventKind::MButtonUp, 0, 100, 100));
  EXPECT_NEAR(pixelOf(f.view, 0, grabbed).y(), 100, 0.5);
}

// In the 3-D half, over the background, the point held is the one at the depth the design turns
// about: the box centre follows the pointer.
TEST(CameraHandler, RightDragInThe3dHalfMovesTheTurningCentreWithThePointer) {
  Fixture f;
  const Vec3 centre = f.view.sceneBox().centre();
  const Eigen::Vector2d before = pixelOf(f.view, 1, centre);
  const int x0 = int(std::lround(before.x())), y0 = int(std::lround(before.y()));
  deliverEvent(f.handler, mouseEvent(EventKind::RButtonDown, kRightButtonFlag, x0, y0));
  deliverEvent(f.handler, mouseEvent(EventKind::MouseMove, kRightButtonFlag, x0 + 100, y0 - 60));
  deliverEvent(f.handler, mouseEvent(EventKind::RButtonUp, 0, x0 + 100, y0 - 60));
  const Eigen::Vector2d after = pixelOf(f.view, 1, centre);
  EXPECT_NEAR(after.x() - before.x(), 100, 0.5);
  EXPECT_NEAR(after.y() - before.y(), -60, 0.5);
}

// A left drag turns only the 3-D camera, and only when it starts in the right half; the turn is
// folded into the camera's matrix on release.
TEST(CameraHandler, LeftDragTurnsOnlyTheSceneCamera) {
  Fixture f;
  f.view.camera(1).Reset();
  f.drag(EventKind::LButtonDown, EventKind::LButtonUp, kLeftButtonFlag, 100, 500, 400);
  EXPECT_TRUE(untouched(f.view.camera(0), 0));
  EXPECT_TRUE(f.view.camera(1).rotation.isIdentity());

  f.drag(EventKind::LButtonDown, EventKind::LButtonUp, kLeftButtonFlag, 700, 1000, 400);
  EXPECT_TRUE(untouched(f.view.camera(0), 0));
  const ViewCamera& scene = f.view.camera(1);
  EXPECT_FALSE(scene.rotation.isIdentity(1e-3f));
  EXPECT_TRUE(scene.trackball.orientation.coeffs().isApprox(Eigen::Quaternionf::Identity().coeffs()));
  // A turn about the vertical axis keeps the y axis where it was.
  EXPECT_NEAR(scene.rotation(1, 1), 1.0f, 1e-4);
}

// Wheel notches scale the camera under the pointer at once, about the point under the pointer.
TEST(CameraHandler, WheelScalesTheCameraUnderThePointerAboutThePointUnderIt) {
  Fixture f;
  f.view.camera(1).Reset();
  Vec3 under;
  ASSERT_TRUE(f.view.Unproject(150, 300, under));
  for (int notch = 0; notch < 10; ++notch) EXPECT_TRUE(deliverEvent(f.handler, wheelEvent(0, -kWheelNotch, 900, 300)));
  const ViewCamera& scene = f.view.camera(1);
  EXPECT_NEAR(scene.rotation(0, 0), std::pow(0.9, 10), 1e-5);
  EXPECT_NEAR(scene.rotation(2, 2), std::pow(0.9, 10), 1e-5);
  EXPECT_TRUE(scene.scale.isOnes());
  EXPECT_TRUE(untouched(f.view.camera(0), 0));
  deliverEvent(f.handler, wheelEvent(0, kWheelNotch, 150, 300));
  EXPECT_NEAR(f.view.camera(0).rotation(0, 0), 1.1, 1e-5);
  const Eigen::Vector2d still = pixelOf(f.view, 0, under);
  EXPECT_NEAR(still.x(), 150, 0.01);
  EXPECT_NEAR(still.y(), 300, 0.01);
  EXPECT_EQ(f.view.redrawRequests(), 11);
}

TEST(CameraHandler, MovesWithoutAButtonAreLeftToOthers) {
  Fixture f;
  EXPECT_FALSE(deliverEvent(f.handler, mouseEvent(EventKind::MouseMove, 0, 300, 300)));
  EXPECT_FALSE(deliverEvent(f.handler, keyEvent(EventKind::KeyDown, letterKey('Z'))));
  EXPECT_EQ(f.view.redrawRequests(), 0);
}

// R brings both cameras back to where a new view starts them (nothing to frame here).
TEST(CameraHandler, RKeyResetsBothCameras) {
  Fixture f;
  f.drag(EventKind::RButtonDown, EventKind::RButtonUp, kRightButtonFlag, 100, 300, 400);
  f.drag(EventKind::LButtonDown, EventKind::LButtonUp, kLeftButtonFlag, 700, 1000, 400);
  deliverEvent(f.handler, wheelEvent(0, kWheelNotch, 900, 300));
  EXPECT_TRUE(deliverEvent(f.handler, keyEvent(EventKind::KeyDown, letterKey('R'))));
  EXPECT_TRUE(untouched(f.view.camera(0), 0));
  EXPECT_TRUE(untouched(f.view.camera(1), 1));
}

bool key(Fixture& f, int code) { return deliverEvent(f.handler, keyEvent(EventKind::KeyDown, code)); }

// Without a thick fold its keys and double-clicks only redraw and change no setting.
TEST(CameraHandler, ThickFoldKeysOnlyRedrawWithoutOne) {
  Fixture f;
  const SheetParams before = f.wb.sheetParams;
  for (int code : {kKeyLeft, kKeyRight, kKeyUp, kKeyDown, letterKey('L'), letterKey('C')})
    EXPECT_TRUE(key(f, code)) << code;
  EXPECT_EQ(f.view.redrawRequests(), 6);
  EXPECT_TRUE(deliverEvent(f.handler, mouseEvent(EventKind::LButtonDblClk, kLeftButtonFlag, 900, 300)));
  EXPECT_FALSE(f.wb.thickFold);
  EXPECT_EQ(f.wb.sheetParams.Length, before.Length);
  EXPECT_EQ(f.wb.sheetParams.Thickness, before.Thickness);
}

TEST(CameraHandler, ArrowKeysChangeTheThickFoldsLengthAndThickness) {
  testing::ConsoleCapture capture;
  Fixture f;
  SheetParams& p = f.wb.sheetParams;
  p.nSeg = 3;
  ASSERT_TRUE(f.wb.ensureThickFold().randomize(p.nSeg));
  ThickFold& fold = *f.wb.thickFold;
  key(f, kKeyRight);
  EXPECT_DOUBLE_EQ(p.Length, 8.0 + p.delThick);
  EXPECT_EQ(fold.length, p.Length);
  EXPECT_NEAR(fold.layout.surfaceA.back().end, p.Length, 1e-9);
  key(f, kKeyUp);
  EXPECT_DOUBLE_EQ(fold.thickness, 0.001 + p.delThick);
  key(f, kKeyDown);
  key(f, kKeyDown);
  EXPECT_EQ(p.Thickness, 0.0);  // never below 0
  EXPECT_EQ(fold.thickness, 0.0);
  p.Length = 0.005;
  key(f, kKeyLeft);
  EXPECT_EQ(p.Length, 0.0);
  key(f, letterKey('L'));
  EXPECT_EQ(fold.segmentCount(), 3);
}

// A double-click in the 3-D half picks the level at the lifted point's height; Up then moves
// that layer instead of changing the thickness.
TEST(CameraHandler, DoubleClickSelectsALevelThatUpMoves) {
  testing::ConsoleCapture capture;
  Fixture f;
  ThickFold& fold = f.wb.ensureThickFold();
  fold.order = {0, 1, 2};
  fold.dirty = true;
  ASSERT_TRUE(fold.solveLengths());
  Vec3 lifted;
  ASSERT_TRUE(f.view.Unproject(900, 300, lifted));
  ASSERT_NE(lifted.y(), 0.0);
  fold.thickness = std::abs(lifted.y()) / 0.5;  // the click lies half a layer from segment 0's bottom
  const int expected = lifted.y() > 0 ? 0 : -1;
  const int redraws = f.view.redrawRequests();
  EXPECT_TRUE(deliverEvent(f.handler, mouseEvent(EventKind::LButtonDblClk, kLeftButtonFlag, 900, 300)));
  EXPECT_EQ(f.view.redrawRequests(), redraws + 1);
  EXPECT_EQ(fold.selStart, expected);
  if (expected < 0) return;
  fold.thickness = f.wb.sheetParams.Thickness;
  const double thickness = f.wb.sheetParams.Thickness;
  key(f, kKeyUp);
  EXPECT_EQ(fold.order, (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(fold.selStart, 1);
  EXPECT_EQ(f.wb.sheetParams.Thickness, thickness);
  // A double-click in the pattern half leaves the selection.
  deliverEvent(f.handler, mouseEvent(EventKind::RButtonDblClk, kRightButtonFlag, 100, 300));
  EXPECT_EQ(fold.selStart, 1);
}

}  // namespace
}  // namespace corvane::ih
