#include "interaction/camera_ih.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/workbench.h"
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

bool untouched(const ViewCamera& camera) {
  return camera.rotation.isIdentity() && camera.translation.isZero() && camera.scale.isOnes() &&
         camera.trackball.orientation.coeffs().isApprox(Eigen::Quaternionf::Identity().coeffs());
}

// The left camera's volume is 20 units wide and high: 1200 pixels across or one view height up
// pan it by exactly 20 units; the right camera stays.
TEST(CameraHandler, RightDragPansTheCameraUnderThePointerByTheVolumePerPixel) {
  Fixture f;
  f.drag(EventKind::RButtonDown, EventKind::RButtonUp, kRightButtonFlag, 0, 1200, 400);
  EXPECT_NEAR(f.view.camera(0).translation.x(), 20.0f, 1e-4);
  EXPECT_NEAR(f.view.camera(0).translation.y(), 0.0f, 1e-6);
  EXPECT_TRUE(untouched(f.view.camera(1)));
  EXPECT_EQ(f.view.camera(0).mode, kNoMode);
  deliverEvent(f.handler, mouseEvent(EventKind::MButtonDown, kMiddleButtonFlag, 100, 800));
  deliverEvent(f.handler, mouseEvent(EventKind::MouseMove, kMiddleButtonFlag, 100, 0));
  deliverEvent(f.handler, mouseEvent(EventKind::MButtonUp, 0, 100, 0));
  EXPECT_NEAR(f.view.camera(0).translation.y(), 20.0f, 1e-4);
}

// A left drag turns only the 3-D camera, and only when it starts in the right half; the turn is
// folded into the camera's matrix on release.
TEST(CameraHandler, LeftDragTurnsOnlyTheSceneCamera) {
  Fixture f;
  f.drag(EventKind::LButtonDown, EventKind::LButtonUp, kLeftButtonFlag, 100, 500, 400);
  EXPECT_TRUE(untouched(f.view.camera(0)));
  EXPECT_TRUE(untouched(f.view.camera(1)));

  f.drag(EventKind::LButtonDown, EventKind::LButtonUp, kLeftButtonFlag, 700, 1000, 400);
  EXPECT_TRUE(untouched(f.view.camera(0)));
  const ViewCamera& scene = f.view.camera(1);
  EXPECT_FALSE(scene.rotation.isIdentity(1e-3f));
  EXPECT_TRUE(scene.trackball.orientation.coeffs().isApprox(Eigen::Quaternionf::Identity().coeffs()));
  // A turn about the vertical axis keeps the y axis where it was.
  EXPECT_NEAR(scene.rotation(1, 1), 1.0f, 1e-4);
}

TEST(CameraHandler, WheelScalesTheCameraUnderThePointerAtOnce) {
  Fixture f;
  for (int notch = 0; notch < 10; ++notch) EXPECT_TRUE(deliverEvent(f.handler, wheelEvent(0, -kWheelNotch, 900, 300)));
  const ViewCamera& scene = f.view.camera(1);
  EXPECT_NEAR(scene.rotation(0, 0), std::pow(0.9, 10), 1e-5);
  EXPECT_NEAR(scene.rotation(2, 2), std::pow(0.9, 10), 1e-5);
  EXPECT_TRUE(scene.scale.isOnes());
  EXPECT_TRUE(untouched(f.view.camera(0)));
  deliverEvent(f.handler, wheelEvent(0, kWheelNotch, 100, 300));
  EXPECT_NEAR(f.view.camera(0).rotation(0, 0), 1.1, 1e-5);
  EXPECT_EQ(f.view.redrawRequests(), 11);
}

TEST(CameraHandler, MovesWithoutAButtonAreLeftToOthers) {
  Fixture f;
  EXPECT_FALSE(deliverEvent(f.handler, mouseEvent(EventKind::MouseMove, 0, 300, 300)));
  EXPECT_FALSE(deliverEvent(f.handler, keyEvent(EventKind::KeyDown, letterKey('Z'))));
  EXPECT_EQ(f.view.redrawRequests(), 0);
}

TEST(CameraHandler, RKeyResetsBothCameras) {
  Fixture f;
  f.drag(EventKind::RButtonDown, EventKind::RButtonUp, kRightButtonFlag, 100, 300, 400);
  f.drag(EventKind::LButtonDown, EventKind::LButtonUp, kLeftButtonFlag, 700, 1000, 400);
  deliverEvent(f.handler, wheelEvent(0, kWheelNotch, 900, 300));
  EXPECT_TRUE(deliverEvent(f.handler, keyEvent(EventKind::KeyDown, letterKey('R'))));
  EXPECT_TRUE(untouched(f.view.camera(0)));
  EXPECT_TRUE(untouched(f.view.camera(1)));
}

}  // namespace
}  // namespace corvane::ih
