/*
 * Drives a view camera through pointer drags, wheel notches, resizes, store and recall, and an
 * animation, then checks the state and matrices it ends with. Each test builds a fresh camera,
 * picks a mode by writing the mode field, and feeds it pointer positions. A drag in progress keeps
 * its turn in the trackball and its zoom in the scale, and ending the drag folds both into the
 * rotation matrix. Many checks therefore depend on whether they run before or after the drag ends.
 */
#include "view/view_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "view/camera_matrices.h"
#include "view/flat_sheet.h"

namespace corvane {
namespace {

using testing::kHeight;
using testing::kWidth;

ViewCamera untouchedPatternCamera() {
  ViewCamera c;
  setupPatternCamera(c);
  // The resize supplies heightPx and the trackball scales, which later drags use.
  resizeCamera(c, kWidth, kHeight);
  return c;
}

ViewCamera sceneCamera() {
  ViewCamera c;
  setupSceneCamera(c, SceneBox());
  resizeCamera(c, kWidth, kHeight);
  return c;
}

// Each position is worked out from the full distance, so integer truncation never accumulates and
// the last step lands exactly on (100 + dx, 100 + dy). With dy = -40 and 3 steps, y goes 87, 74,
// 60. Steps must be at least 1, or no movement is sent.
void dragBy(ViewCamera& c, int dx, int dy, int steps) {
  c.BeginDrag(100, 100);
  for (int k = 1; k <= steps; ++k) c.Drag(100 + dx * k / steps, 100 + dy * k / steps);
  c.EndDrag();
}

// Takes the camera by value, so the matrix that applyCamera writes lands in a copy and the
// caller's camera can still be compared or dragged on.
Eigen::Matrix4d modelview(ViewCamera c) {
  applyCamera(c, kWidth, kHeight, SceneBox());
  return c.modelviewMatrix;
}

TEST(ViewCamera, NewCamerasAreSetUpAboutTheirHalves) {
  const ViewCamera pattern = untouchedPatternCamera(), scene = sceneCamera();
  EXPECT_EQ(pattern.eye, Vec3(0, 0, 9));
  EXPECT_EQ(pattern.centre, Vec3(0, 0, 4));
  // The up point is a position, not a direction: it lies at centre + (0, 1, 1), here and for the
  // scene camera.
  EXPECT_EQ(pattern.upPoint, Vec3(0, 1, 5));
  EXPECT_EQ(pattern.volume.right - pattern.volume.left, 20);
  EXPECT_EQ(pattern.volume.top - pattern.volume.bottom, 20);
  EXPECT_EQ(pattern.viewportFraction.x0, 0);
  EXPECT_EQ(pattern.viewportFraction.width, 0.5f);
  // The scene camera stands four box depths above the box, on its axis.
  EXPECT_EQ(scene.eye, Vec3(0, 0, 31.5));
  EXPECT_EQ(scene.centre, Vec3(0, 0, 16.5));
  EXPECT_EQ(scene.upPoint, Vec3(0, 1, 17.5));
  EXPECT_EQ(scene.volume.right - scene.volume.left, 7);
  EXPECT_EQ(scene.viewportFraction.x0, 0.5f);
  for (const ViewCamera* c : {&pattern, &scene}) {
    EXPECT_EQ(c->rotation, Eigen::Matrix4f::Identity());
    EXPECT_EQ(c->scale, Eigen::Vector3f::Ones());
    EXPECT_EQ(c->mode, kNoMode);
    EXPECT_EQ(c->heightPx, kHeight);
    EXPECT_EQ(c->widthPx, 1200);
  }
}

// Expected shifts are dx * volume width / 1200 and -dy * volume height / kHeight, since pixel rows
// grow downwards. For the diagonal case, -600 * 20 / 1200 = -10. Splitting a drag into steps must
// give the same total, hence the small tolerance.
TEST(ViewCamera, PanMovesByTheVolumePerPanDivisor) {
  struct Case {
    const char* name;
    bool scene;
    int dx, dy, steps;
    Eigen::Vector3f expected;
  };
  const Case cases[] = {
      {"pattern: 1200 pixels right", false, 1200, 0, 1, {20, 0, 0}},
      {"pattern: 1200 pixels right in 12 steps", false, 1200, 0, 12, {20, 0, 0}},
      {"pattern: one view height down", false, 0, kHeight, 1, {0, -20, 0}},
      {"pattern: one view height up in 8 steps", false, 0, -kHeight, 8, {0, 20, 0}},
      {"pattern: diagonal", false, -600, 400, 5, {-10, -10, 0}},
      {"scene: 1200 pixels right", true, 1200, 0, 1, {7, 0, 0}},
      {"scene: one view height up", true, 0, -kHeight, 4, {0, 7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewCamera camera = c.scene ? sceneCamera() : untouchedPatternCamera();
    camera.mode = kPanMode;
    dragBy(camera, c.dx, c.dy, c.steps);
    EXPECT_LT((camera.translation - c.expected).norm(), 1e-5);
    EXPECT_EQ(camera.rotation, Eigen::Matrix4f::Identity());
  }
}

TEST(ViewCamera, PanDoesNotDependOnTheViewWidth) {
  ViewCamera camera = untouchedPatternCamera();
  resizeCamera(camera, 333, kHeight);
  camera.mode = kPanMode;
  dragBy(camera, 1200, 0, 1);
  EXPECT_FLOAT_EQ(camera.translation.x(), 20);
}

TEST(ViewCamera, WheelNotchesFoldTheirScaleIntoTheRotation) {
  struct Case {
    const char* name;
    int delta;
    float factor;
  };
  for (const Case& c : {Case{"towards the user", -120, 0.9f}, Case{"away from the user", 120, 1.1f},
                        Case{"zero delta counts as towards", 0, 0.9f}}) {
    SCOPED_TRACE(c.name);
    ViewCamera camera = untouchedPatternCamera();
    for (int notch = 0; notch < 10; ++notch) camera.WheelStep(c.delta);
    // Ten notches multiply up: 0.9 gives about 0.349 and 1.1 about 2.594. The tolerance is
    // relative, so both cases are held to the same precision.
    const double expected = std::pow(static_cast<double>(c.factor), 10);
    EXPECT_EQ(camera.scale, Eigen::Vector3f::Ones());
    EXPECT_EQ(camera.mode, kScaleMode);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(camera.rotation(axis, axis), expected, 1e-6 * expected);
    // The zoom must touch only the upper 3x3 block; scaling the corner element too would cancel it
    // in homogeneous coordinates.
    EXPECT_EQ(camera.rotation(3, 3), 1);
    EXPECT_EQ((camera.rotation - Eigen::Matrix4f(camera.rotation.diagonal().asDiagonal())).norm(), 0);
  }
}

TEST(ViewCamera, ScaleDragGrowsOnlyWhenThePointerMovesDown) {
  struct Case {
    const char* name;
    int dy;
    float factor;
  };
  for (const Case& c : {Case{"down", 5, 1.1f}, Case{"up", -5, 0.9f}, Case{"sideways", 0, 0.9f}}) {
    SCOPED_TRACE(c.name);
    ViewCamera camera = untouchedPatternCamera();
    camera.mode = kScaleMode;
    camera.BeginDrag(100, 100);
    camera.Drag(110, 100 + c.dy);
    // Read before EndDrag, while the factor is still in scale. Ten pixels sideways with dy = 0
    // still shrinks to 0.9, so only the sign of dy picks the factor.
    EXPECT_EQ(camera.scale, Eigen::Vector3f::Constant(c.factor));
    EXPECT_EQ(camera.lastX, 110);
    EXPECT_EQ(camera.lastY, 100 + c.dy);
  }
}

// Folding a pending turn or zoom into the rotation must not make the view jump on release. The pan
// made first gives a nonzero translation, so a fold that combined the parts in the wrong order
// would show up in the matrix.
TEST(ViewCamera, EndDragKeepsThePicture) {
  struct Case {
    const char* name;
    CameraMode mode;
  };
  for (const Case& c : {Case{"rotate", kRotateMode}, Case{"scale", kScaleMode}, Case{"pan", kPanMode}}) {
    SCOPED_TRACE(c.name);
    ViewCamera camera = sceneCamera();
    camera.mode = kPanMode;
    dragBy(camera, 90, -40, 3);  // some pan underneath
    camera.mode = c.mode;
    camera.BeginDrag(600, 400);
    camera.Drag(700, 350);
    camera.Drag(760, 330);
    const Eigen::Matrix4d before = modelview(camera);
    camera.EndDrag();
    EXPECT_LT((modelview(camera) - before).norm(), 1e-5 * before.norm());
    EXPECT_EQ(camera.trackball.orientation.coeffs(), Eigen::Quaternionf::Identity().coeffs());
    EXPECT_EQ(camera.scale, Eigen::Vector3f::Ones());
  }
}

TEST(ViewCamera, RotateDragTurnsTheScene) {
  ViewCamera camera = sceneCamera();
  resizeCamera(camera, 1001, 801);  // row 400 passes through the sphere's middle
  camera.mode = kRotateMode;
  camera.BeginDrag(600, 400);
  camera.Drag(800, 400);
  camera.EndDrag();
  const Eigen::Matrix3f turn = camera.rotation.topLeftCorner<3, 3>();
  // A matrix times its transpose is the identity only if the turn carries no scaling or shear.
  EXPECT_LT((turn * turn.transpose() - Eigen::Matrix3f::Identity()).norm(), 1e-5);
  // A horizontal drag turns about the vertical axis.
  EXPECT_LT((turn * Eigen::Vector3f::UnitY() - Eigen::Vector3f::UnitY()).norm(), 1e-5);
  // A drag that did nothing would pass both checks above, so this demands a real turn.
  EXPECT_GT((turn - Eigen::Matrix3f::Identity()).norm(), 0.1);
}

// Fills every part of the state first: folded turn, pan, folded zoom and an unfinished drag.
// WheelStep leaves the mode at kScaleMode, so rotate mode has to be set again before the last
// drag.
TEST(ViewCamera, ResetKeepsTheStoredStateAndRecallBringsItBack) {
  ViewCamera camera = sceneCamera();
  camera.mode = kRotateMode;
  dragBy(camera, 150, 60, 4);
  camera.mode = kPanMode;
  dragBy(camera, -120, 30, 2);
  camera.WheelStep(120);
  camera.mode = kRotateMode;
  camera.BeginDrag(500, 500);
  camera.Drag(540, 470);  // a turn still in the trackball
  // Copied before Store, so its live fields are the reference for both the stored values and the
  // recalled ones.
  const ViewCamera turned = camera;

  camera.Store();
  camera.Reset();
  EXPECT_EQ(camera.rotation, Eigen::Matrix4f::Identity());
  EXPECT_EQ(camera.translation, Eigen::Vector3f::Zero());
  EXPECT_EQ(camera.scale, Eigen::Vector3f::Ones());
  EXPECT_EQ(camera.mode, kNoMode);
  EXPECT_EQ(camera.lastX, 0);
  EXPECT_EQ(camera.trackball.orientation.coeffs(), Eigen::Quaternionf::Identity().coeffs());
  EXPECT_EQ(camera.storedRotation, turned.rotation);
  EXPECT_EQ(camera.storedTranslation, turned.translation);
  EXPECT_EQ(camera.eye, turned.eye);

  camera.Recall();
  EXPECT_EQ(camera.rotation, turned.rotation);
  EXPECT_EQ(camera.translation, turned.translation);
  EXPECT_EQ(camera.scale, turned.scale);
  EXPECT_EQ(camera.mode, kRotateMode);
  EXPECT_EQ(camera.lastX, 540);
  EXPECT_EQ(camera.lastY, 470);
  EXPECT_EQ(camera.trackball.orientation.coeffs(), turned.trackball.orientation.coeffs());
  EXPECT_EQ(modelview(camera), modelview(turned));
}

// The stored state of a new camera already holds the defaults, so Recall is valid without a prior
// Store. View size is not part of what it restores.
TEST(ViewCamera, RecallWithoutStoreGivesTheNewCameraButKeepsTheViewSize) {
  ViewCamera camera = sceneCamera();
  resizeCamera(camera, 1001, 801);
  camera.mode = kPanMode;
  dragBy(camera, 50, 50, 1);
  camera.Recall();
  EXPECT_EQ(camera.rotation, Eigen::Matrix4f::Identity());
  EXPECT_EQ(camera.translation, Eigen::Vector3f::Zero());
  EXPECT_EQ(camera.scale, Eigen::Vector3f::Ones());
  EXPECT_EQ(camera.mode, kNoMode);
  // The trackball still spans the 1001 x 801 view: its middle maps to the sphere's pole.
  EXPECT_LT((camera.trackball.mapToSphere(500, 400) - Eigen::Vector3f::UnitZ()).norm(), 1e-6);
}

TEST(ViewCamera, ResizeFeedsThePanDivisorAndTheTrackball) {
  ViewCamera camera = untouchedPatternCamera();
  resizeCamera(camera, 1001, 401);
  EXPECT_EQ(camera.heightPx, 401);
  // Stays 1200 although the view is 1001 wide, which keeps horizontal pan speed independent of the
  // window.
  EXPECT_EQ(camera.widthPx, 1200);
  // The scale is 2 / (pixels - 1), so pixels 0 to 1000 span exactly 2 units.
  EXPECT_FLOAT_EQ(camera.trackball.scaleX, 2.0f / 1000);
  EXPECT_FLOAT_EQ(camera.trackball.scaleY, 2.0f / 400);
  // A collapsed view leaves a usable pan divisor.
  resizeCamera(camera, 0, 0);
  camera.mode = kPanMode;
  dragBy(camera, 10, 10, 1);
  // Dividing by a zero height would give an infinity or NaN here.
  EXPECT_TRUE(camera.translation.allFinite());
}

TEST(ViewCamera, RotateAnimationTurnsWithoutFoldingIn) {
  ViewCamera camera = sceneCamera();
  int repaints = 0;
  Eigen::Quaternionf previous = camera.trackball.orientation;
  int turningSteps = 0;
  // The callback runs at every repaint and compares the orientation with that of the previous one,
  // so it counts the repaints that show a visible change.
  runRotateAnimation(camera, [&] {
    ++repaints;
    if (camera.trackball.orientation.angularDistance(previous) > 0) ++turningSteps;
    previous = camera.trackball.orientation;
  });
  EXPECT_EQ(repaints, 400);
  EXPECT_GT(turningSteps, 390);  // the first step of each pass starts where the pointer already is
  EXPECT_EQ(camera.mode, kRotateMode);
  // The animation ends without folding, so the whole turn is still in the trackball and the last
  // pointer position remains set.
  EXPECT_EQ(camera.rotation, Eigen::Matrix4f::Identity());
  EXPECT_GT(camera.trackball.orientation.angularDistance(Eigen::Quaternionf::Identity()), 0.1);
  EXPECT_EQ(camera.lastX, 5);
  EXPECT_EQ(camera.lastY, 450);
}

}  // namespace
}  // namespace corvane
