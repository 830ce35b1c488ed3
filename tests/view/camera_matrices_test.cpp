/*
 * Pins down the builders of the view's matrices and viewports one at a time, then the applyCamera
 * call that combines them. Points are sent through a matrix and compared with positions worked out
 * by hand, with looser bounds where a camera holds single precision values. In the composed tests
 * a ViewCamera is set up first, changed next and applied last, because the matrices and viewport
 * read afterwards are the ones applyCamera stores in it.
 */
#include "view/camera_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvane {
namespace {

// The homogeneous divide lets one helper serve rigid matrices, where w stays 1, and projections,
// where w varies with depth.
Vec3 transformPoint(const Eigen::Matrix4d& m, const Vec3& p) { return (m * p.homogeneous()).hnormalized(); }

TEST(CameraMatrices, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ) {
  struct Case {
    const char* name;
    Vec3 eye, centre, up;
  };
  // An up vector need not be perpendicular to the line of sight: the pattern camera looks along
  // -z, yet its up has z = -4. Only the part across the view matters, so (0, 1, -4) still counts
  // as upright.
  const Case cases[] = {
      {"pattern camera", Vec3(0, 0, 9), Vec3(0, 0, 4), Vec3(0, 1, -4)},
      {"oblique", Vec3(1, -2, 3), Vec3(-4, 0.5, 2), Vec3(0.3, 1, 0.2)},
      {"looking along x", Vec3(0, 0, 0), Vec3(5, 0, 0), Vec3(0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Eigen::Matrix4d m = lookAtMatrix(c.eye, c.centre, c.up);
    const double distance = (c.centre - c.eye).norm();
    EXPECT_LT(transformPoint(m, c.eye).norm(), 1e-12);
    EXPECT_LT((transformPoint(m, c.centre) - Vec3(0, 0, -distance)).norm(), 1e-12);
    // Rigid, and `up` ends up in the upper half of the y-z plane.
    const Eigen::Matrix3d r = m.topLeftCorner<3, 3>();
    // Orthonormal rows alone would also admit a mirror image; the determinant of +1 checked next
    // rules that out.
    EXPECT_LT((r * r.transpose() - Eigen::Matrix3d::Identity()).norm(), 1e-12);
    EXPECT_NEAR(r.determinant(), 1, 1e-12);
    const Vec3 up = r * c.up;
    EXPECT_NEAR(up.x(), 0, 1e-12);
    EXPECT_GT(up.y(), 0);
  }
}

TEST(CameraMatrices, PerspectiveMapsTheFrustumOntoTheUnitCube) {
  const double aspect = 1.5, zNear = 0.1, zFar = 1000;
  const Eigen::Matrix4d p = perspectiveMatrix(45, aspect, zNear, zFar);
  // Half of the 45 degree vertical angle is pi / 8, so the visible half-height at depth d is d * t
  // and the half-width is d * t * aspect.
  const double t = std::tan(std::numbers::pi / 8);
  struct Case {
    const char* name;
    Vec3 eyePoint, ndc;
  };
  // NAN marks a component that is not compared, here the depth of the two edge points.
  const Case cases[] = {
      {"top edge at depth 9", Vec3(0, 9 * t, -9), Vec3(0, 1, NAN)},
      {"right edge at depth 2", Vec3(2 * t * aspect, 0, -2), Vec3(1, 0, NAN)},
      {"near plane", Vec3(0, 0, -zNear), Vec3(0, 0, -1)},
      {"far plane", Vec3(0, 0, -zFar), Vec3(0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 ndc = transformPoint(p, c.eyePoint);
    for (int k = 0; k < 3; ++k) {
      if (!std::isnan(c.ndc[k])) {
        EXPECT_NEAR(ndc[k], c.ndc[k], 1e-9);
      }
    }
  }
}

TEST(CameraMatrices, RotationByDegreesFollowsTheRightHandRule) {
  // The axis has length 2, so the result is a pure rotation only if the axis is normalized. A zero
  // axis has no direction and must give exactly the identity, not NaN.
  const Eigen::Matrix4d m = rotationMatrixDegrees(90, Vec3(0, 0, 2));
  EXPECT_LT((transformPoint(m, Vec3(1, 0, 0)) - Vec3(0, 1, 0)).norm(), 1e-12);
  EXPECT_EQ(rotationMatrixDegrees(30, Vec3::Zero()), Eigen::Matrix4d::Identity());
}

TEST(CameraMatrices, TrackballTurnUsesTheOldDivisor) {
  // 2 acos(w) radians become degrees with 3.1415925 and go back to radians with pi: the turn comes
  // out larger by pi / 3.1415925.
  const Vec3 axis = Vec3(1, -2, 0.5).normalized();
  const Eigen::Quaternionf q(Eigen::AngleAxisf(3.0f, axis.cast<float>()));
  // The angle is read back from the float w instead of being taken as 3.0, which keeps the
  // rounding of q out of the comparison. The divisor adds about 3 * 4.9e-8 = 1.5e-7 radians, well
  // above the 1e-8 that separates the two results below.
  const double angle = 2 * std::acos(static_cast<double>(q.w()));
  const Vec3 qAxis = q.vec().cast<double>().normalized();
  const Eigen::Matrix3d applied = quaternionRotationMatrix(q).topLeftCorner<3, 3>();
  const Eigen::Matrix3d withDivisor = Eigen::AngleAxisd(angle * std::numbers::pi / 3.1415925, qAxis).toRotationMatrix();
  const Eigen::Matrix3d exact = Eigen::AngleAxisd(angle, qAxis).toRotationMatrix();
  EXPECT_LT((applied - withDivisor).norm(), 1e-12);
  EXPECT_GT((applied - exact).norm(), 1e-8);
}

// Rounding can push w just outside [-1, 1], where acos gives NaN, and a vanishing vector part
// leaves no axis to normalize. Each case must come out finite and close to the identity. At w = -1
// the angle is a full turn, which the divisor overshoots by about 3e-7 radians, so the bound is
// 1e-6.
TEST(CameraMatrices, TrackballTurnOfDegenerateQuaternions) {
  struct Case {
    const char* name;
    Eigen::Quaternionf q;
  };
  const Case cases[] = {
      {"identity", Eigen::Quaternionf::Identity()},
      {"w rounded past 1", Eigen::Quaternionf(1.0000001f, 0, 0, 0)},
      {"w rounded past -1", Eigen::Quaternionf(-1.0000001f, 1e-8f, 0, 0)},
      {"tiny turn", Eigen::Quaternionf(1, 1e-9f, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Eigen::Matrix4d m = quaternionRotationMatrix(c.q);
    EXPECT_TRUE(m.allFinite());
    EXPECT_LT((m - Eigen::Matrix4d::Identity()).norm(), 1e-6);
  }
}

TEST(CameraMatrices, ViewportsSplitTheViewInHalves) {
  struct Case {
    int width, height;
    std::array<int, 4> left, right;
  };
  // Sizes are cut to whole pixels: a width of 801 gives 400 columns to each half, the right one
  // starting at 400, and the last column belongs to neither.
  const Case cases[] = {
      {1200, 800, {0, 0, 600, 800}, {600, 0, 600, 800}},
      {801, 601, {0, 0, 400, 601}, {400, 0, 400, 601}},
      {0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(cameraViewport({0, 0, 0.5f, 1}, c.width, c.height), c.left);
    EXPECT_EQ(cameraViewport({0.5f, 0, 0.5f, 1}, c.width, c.height), c.right);
  }
}

TEST(CameraMatrices, AppliedCamerasLookAtTheMiddleOfTheirHalves) {
  ViewCamera pattern, scene;
  setupPatternCamera(pattern);
  setupSceneCamera(scene, SceneBox());
  applyCamera(pattern, 1200, 800, SceneBox());
  applyCamera(scene, 1200, 800, SceneBox());
  // Projection times modelview takes world points to clip space; after the divide, x = y = 0 is
  // the middle of the camera's own viewport.
  const Eigen::Matrix4d patternClip = pattern.projectionMatrix * pattern.modelviewMatrix;
  const Eigen::Matrix4d sceneClip = scene.projectionMatrix * scene.modelviewMatrix;
  // The origin is straight ahead of both, 9 and 31.5 units away.
  EXPECT_LT(transformPoint(patternClip, Vec3::Zero()).head<2>().norm(), 1e-12);
  EXPECT_LT(transformPoint(sceneClip, Vec3::Zero()).head<2>().norm(), 1e-12);
  EXPECT_NEAR(transformPoint(pattern.modelviewMatrix, Vec3::Zero()).z(), -9, 1e-12);
  EXPECT_NEAR(transformPoint(scene.modelviewMatrix, Vec3::Zero()).z(), -31.5, 1e-12);
  // Square pixels: a unit step in x and in y cover the same distance on screen.
  const Vec3 right = transformPoint(patternClip, Vec3::UnitX()), up = transformPoint(patternClip, Vec3::UnitY());
  // Normalized coordinates span 2 across each viewport side, so a step covers ndc * size / 2
  // pixels. The common half is dropped from both sides.
  EXPECT_NEAR(right.x() * pattern.viewport[2], up.y() * pattern.viewport[3], 1e-9);
}

TEST(CameraMatrices, TheCameraTurnsAndScalesAboutTheBoxCentre) {
  // The box lies away from the origin, so a turn or scaling about the origin would visibly shift
  // its centre.
  SceneBox box;
  box.min = Vec3(1, 2, 3);
  box.max = Vec3(5, 6, 9);
  ViewCamera camera;
  setupSceneCamera(camera, box);
  applyCamera(camera, 1000, 600, box);
  // A copy taken before the camera is changed, because the next applyCamera replaces the stored
  // matrix.
  const Eigen::Matrix4d still = camera.modelviewMatrix;
  camera.trackball.orientation = Eigen::Quaternionf(Eigen::AngleAxisf(0.8f, Eigen::Vector3f(1, 2, 3).normalized()));
  camera.scale = Eigen::Vector3f::Constant(1.7f);
  camera.rotation.topLeftCorner<3, 3>() = Eigen::AngleAxisf(-1.1f, Eigen::Vector3f::UnitX()).toRotationMatrix();
  applyCamera(camera, 1000, 600, box);
  EXPECT_LT((transformPoint(camera.modelviewMatrix, box.centre()) - transformPoint(still, box.centre())).norm(), 1e-5);
  // A pan moves the centre by exactly the translation, in the eye's frame (which is unturned here).
  camera.translation = Eigen::Vector3f(0.5f, -0.25f, 0);
  applyCamera(camera, 1000, 600, box);
  EXPECT_LT(
      (transformPoint(camera.modelviewMatrix, box.centre()) - transformPoint(still, box.centre()) - Vec3(0.5, -0.25, 0))
          .norm(),
      1e-6);
}

// With width and height both 0 the aspect ratio would be 0 / 0, and a NaN from it would spread
// through the projection.
TEST(CameraMatrices, AnEmptyViewStillGivesFiniteMatrices) {
  ViewCamera camera;
  setupPatternCamera(camera);
  applyCamera(camera, 0, 0, SceneBox());
  EXPECT_TRUE(camera.projectionMatrix.allFinite());
  EXPECT_TRUE(camera.modelviewMatrix.allFinite());
}

}  // namespace
}  // namespace corvane
