/*
 * Checks the mapping between model points and window pixels in both directions, for a table of
 * cameras that are panned, zoomed or turned. Each state becomes a ViewCamera through
 * appliedCamera, which leaves its matrices and viewport ready for the projection functions.
 * Results are compared either by a round trip or with designPointUnder and patternPixelsPerUnit,
 * which work from the pan and zoom instead of the matrices. Window y grows upward while pointer y
 * grows downward, so pointer rows are flipped with kHeight before they are passed on.
 */
#include "view/camera_projection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "view/camera_matrices.h"
#include "view/flat_sheet.h"

namespace corvane {
namespace {

using testing::designPointUnder;
using testing::patternPixelsPerUnit;

using testing::kHeight;
using testing::kWidth;

// One row of the camera table. The pattern states carry no turn, which the tests comparing with
// pan and zoom alone depend on.
struct CameraState {
  const char* name;
  bool scene;             // camera 1 instead of camera 0
  Vec2 pan;               // translation
  int wheelNotches;       // > 0 away from the user (zoom in), < 0 towards
  float turnDegrees;      // trackball turn about (1, 2, 0.5), folded into the rotation
  float openTurnDegrees;  // another turn still held in the trackball
};

const CameraState kStates[] = {
    {"untouched pattern camera", false, Vec2::Zero(), 0, 0, 0},
    {"panned pattern camera", false, Vec2(1.5, -0.75), 0, 0, 0},
    {"zoomed out pattern camera", false, Vec2::Zero(), -3, 0, 0},
    {"panned and zoomed in pattern camera", false, Vec2(-2, 1), 2, 0, 0},
    {"untouched scene camera", true, Vec2::Zero(), 0, 0, 0},
    {"turned scene camera", true, Vec2(0.5, 0.2), 1, 50, 0},
    {"scene camera in mid turn", true, Vec2::Zero(), -1, 120, 35},
};

// Builds the camera of a state in a fixed order: setup, resize, pan, turn, wheel, open trackball
// turn, and applyCamera last so that the matrices reflect all of it.
ViewCamera appliedCamera(const CameraState& state) {
  ViewCamera c;
  if (state.scene)
    setupSceneCamera(c, SceneBox());
  else
    setupPatternCamera(c);
  resizeCamera(c, kWidth, kHeight);
  c.translation = Eigen::Vector3f(state.pan.x(), state.pan.y(), 0);
  const Eigen::Vector3f axis = Eigen::Vector3f(1, 2, 0.5f).normalized();
  // The turn is assigned before the wheel steps because these scale the same matrix; assigning it
  // afterwards would wipe out the zoom.
  c.rotation.topLeftCorner<3, 3>() = Eigen::AngleAxisf(state.turnDegrees * 3.14159265f / 180, axis).toRotationMatrix();
  // The loop runs once per notch, and the sign of the argument gives the direction: -3 makes three
  // steps outward.
  for (int k = 0; k < std::abs(state.wheelNotches); ++k) c.WheelStep(state.wheelNotches);
  c.trackball.orientation = Eigen::AngleAxisf(state.openTurnDegrees * 3.14159265f / 180, Eigen::Vector3f::UnitY());
  applyCamera(c, kWidth, kHeight, SceneBox());
  return c;
}

// The zoom the wheel notches left in the rotation (single precision, as the camera keeps it).
double zoomOf(const ViewCamera& camera) { return camera.rotation(0, 0); }
Vec2 panOf(const ViewCamera& camera) { return camera.translation.head<2>().cast<double>(); }

TEST(CameraProjection, UnprojectUndoesProject) {
  const Vec3 points[] = {Vec3(0, 0, 0), Vec3(1.5, -2, 0), Vec3(-3, 2.5, 1.25), Vec3(3.5, 3.5, -3.5), Vec3(0.01, 0, 2)};
  for (const CameraState& state : kStates) {
    SCOPED_TRACE(state.name);
    const ViewCamera camera = appliedCamera(state);
    for (const Vec3& p : points) {
      SCOPED_TRACE(::testing::Message() << p.transpose());
      Vec3 window, back;
      ASSERT_TRUE(projectPoint(camera, p, window));
      // Window depth runs from 0 at the near plane to 1 at the far plane, so strict bounds mean
      // that the point lies inside the visible depth range.
      EXPECT_GT(window.z(), 0);
      EXPECT_LT(window.z(), 1);
      ASSERT_TRUE(unprojectPoint(camera, window, back));
      EXPECT_LT((back - p).norm(), 1e-9);
    }
  }
}

TEST(CameraProjection, ProjectLandsInTheCamerasHalf) {
  for (const CameraState& state : kStates) {
    SCOPED_TRACE(state.name);
    const ViewCamera camera = appliedCamera(state);
    Vec3 window;
    ASSERT_TRUE(projectPoint(camera, Vec3(0.2, -0.1, 0), window));
    // Window x counts from the left edge of the whole view, not of the camera's half, so the scene
    // camera's points start at kWidth / 2.
    EXPECT_EQ(window.x() >= kWidth / 2, state.scene);
  }
}

TEST(CameraProjection, PatternPlaneUnderThePointerMatchesTheCameraGeometry) {
  for (const CameraState& state : kStates) {
    // Scene cameras are left out because the expected point is computed from pan and zoom only,
    // and rotation(0, 0) equals the zoom only while there is no turn.
    if (state.scene) continue;
    SCOPED_TRACE(state.name);
    const ViewCamera camera = appliedCamera(state);
    // The last pixel lies outside the viewport on purpose: the line of sight is extended to the
    // plane without clipping.
    for (const Vec2& pixel : {Vec2(300, 400), Vec2(0, 0), Vec2(599, 799), Vec2(123.5, 456.25), Vec2(-40, 900)}) {
      SCOPED_TRACE(::testing::Message() << pixel.transpose());
      Vec3 point;
      ASSERT_TRUE(unprojectOntoPattern(camera, pixel.x(), kHeight - pixel.y(), point));
      const Vec2 expected = designPointUnder(pixel.x(), pixel.y(), kWidth, kHeight, panOf(camera), zoomOf(camera));
      EXPECT_EQ(point.z(), 0);
      EXPECT_LT((point.head<2>() - expected).norm(), 1e-9);
    }
  }
}

// With a turned camera the design plane is tilted against the screen, so the depth under a pixel
// varies. The round trip covers this without needing a formula for the expected point.
TEST(CameraProjection, PatternPlaneRoundTripsThroughATurnedCamera) {
  for (const CameraState& state : kStates) {
    SCOPED_TRACE(state.name);
    const ViewCamera camera = appliedCamera(state);
    for (const Vec2& design : {Vec2(0, 0), Vec2(1, 2), Vec2(-2.5, 0.75)}) {
      Vec3 window, back;
      ASSERT_TRUE(projectPoint(camera, Vec3(design.x(), design.y(), 0), window));
      ASSERT_TRUE(unprojectOntoPattern(camera, window.x(), window.y(), back));
      EXPECT_LT((back - Vec3(design.x(), design.y(), 0)).norm(), 1e-9);
    }
  }
}

TEST(CameraProjection, PlaneSeenEdgeOnGivesTheFarPoint) {
  // Turned by 90 degrees about x, the pattern plane contains the line of sight through the middle.
  ViewCamera camera;
  setupPatternCamera(camera);
  camera.rotation.topLeftCorner<3, 3>() = Eigen::AngleAxisf(1.5707964f, Eigen::Vector3f::UnitX()).toRotationMatrix();
  applyCamera(camera, kWidth, kHeight, SceneBox());
  Vec3 point, window;
  ASSERT_TRUE(unprojectOntoPattern(camera, 300, 100, point));
  ASSERT_TRUE(projectPoint(camera, point, window));
  // Depth 1 is the far end of the line of sight, while x and y show that the answer still lies
  // under the pixel asked for.
  EXPECT_NEAR(window.z(), 1, 1e-6);
  EXPECT_NEAR(window.x(), 300, 1e-6);
  EXPECT_NEAR(window.y(), 100, 1e-6);
}

TEST(CameraProjection, EmptyViewportsAndSingularMatricesFail) {
  ViewCamera empty;
  setupPatternCamera(empty);
  applyCamera(empty, 0, 0, SceneBox());
  // An arbitrary starting value that shows a failed call leaves its output argument untouched.
  Vec3 point(7, 7, 7);
  EXPECT_FALSE(unprojectPoint(empty, Vec3(0, 0, 0.5), point));
  EXPECT_FALSE(unprojectOntoPattern(empty, 0, 0, point));
  EXPECT_EQ(point, Vec3(7, 7, 7));

  // Here the viewport is not empty, so the failure comes from the matrix: with its z scale gone
  // the transform has no inverse.
  ViewCamera flattened;
  setupPatternCamera(flattened);
  flattened.rotation(2, 2) = 0;  // squashes everything into one plane
  applyCamera(flattened, kWidth, kHeight, SceneBox());
  EXPECT_FALSE(unprojectPoint(flattened, Vec3(300, 400, 0.5), point));
  EXPECT_EQ(point, Vec3(7, 7, 7));
}

TEST(CameraProjection, ProjectedLengthScalesWithTheZoom) {
  for (const CameraState& state : kStates) {
    if (state.scene) continue;
    SCOPED_TRACE(state.name);
    const ViewCamera camera = appliedCamera(state);
    for (double w : {0.0, 0.05, 1.0, 2.5}) {
      SCOPED_TRACE(w);
      // The untilted design plane lies at one depth, so length on screen is proportional to width
      // and zoom, and the pan has no effect. A width of 0 gives 0.
      EXPECT_NEAR(projectedLength(camera, w), w * zoomOf(camera) * patternPixelsPerUnit(kHeight), 1e-9);
    }
  }
}

}  // namespace
}  // namespace corvane
