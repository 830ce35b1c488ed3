/*
 * Builds the 4 x 4 matrices a camera draws with, for column vectors, so the rightmost factor of a
 * product acts first. applyCamera combines the other functions and stores viewport, projection and
 * model-view in the camera. Those stored values go stale when the window size, the scene box or
 * the camera's own settings change, so it has to run again then.
 */
#include "view/camera_matrices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numerics/vector_ops.h"

namespace corvane {

namespace {
constexpr double kNearPlane = 0.1;
constexpr double kFarPlane = 1000;
// The value of pi the turn of the trackball has always been converted to degrees with.
constexpr double kTrackballPi = 3.1415925;
}  // namespace

// `up` is a direction and must not be parallel to the line of sight, since their cross product
// gives the sideways axis.
Eigen::Matrix4d lookAtMatrix(const Vec3& eye, const Vec3& centre, const Vec3& up) {
  const Vec3 forward = normalizedOrZero(centre - eye);
  const Vec3 side = normalizedOrZero(forward.cross(up));
  const Vec3 trueUp = side.cross(forward);
  Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
  m.block<1, 3>(0, 0) = side.transpose();
  m.block<1, 3>(1, 0) = trueUp.transpose();
  m.block<1, 3>(2, 0) = -forward.transpose();
  return m * translationMatrix(-eye);
}

Eigen::Matrix4d perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar) {
  const double halfAngle = fovyDegrees / 2 * std::numbers::pi / 180;
  const double cotangent = std::cos(halfAngle) / std::sin(halfAngle);
  const double depth = zFar - zNear;
  Eigen::Matrix4d m = Eigen::Matrix4d::Zero();
  m(0, 0) = cotangent / aspect;
  m(1, 1) = cotangent;
  // Maps depth -zNear to -1 and -zFar to 1 once divided by w, which row 3 sets to -z.
  m(2, 2) = -(zFar + zNear) / depth;
  m(2, 3) = -2 * zNear * zFar / depth;
  m(3, 2) = -1;
  return m;
}

Eigen::Matrix4d rotationMatrixDegrees(double degrees, const Vec3& axis) {
  Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
  const double length = axis.norm();
  // A zero axis has no direction, and dividing by its length would fill the matrix with NaN.
  if (length == 0) return m;
  m.topLeftCorner<3, 3>() = Eigen::AngleAxisd(degrees * std::numbers::pi / 180, axis / length).toRotationMatrix();
  return m;
}

Eigen::Matrix4d translationMatrix(const Vec3& offset) {
  Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
  m.block<3, 1>(0, 3) = offset;
  return m;
}

Eigen::Matrix4d scaleMatrix(const Vec3& factors) {
  return Eigen::Vector4d(factors.x(), factors.y(), factors.z(), 1).asDiagonal();
}

Eigen::Matrix4d quaternionRotationMatrix(const Eigen::Quaternionf& q) {
  // Rounding in the chained trackball steps can leave |w| a hair above 1, where acos has no value.
  const double angle = 2 * std::acos(std::clamp<double>(q.w(), -1, 1));
  const Vec3 axis = std::abs(angle) < 1e-6 ? Vec3::UnitZ() : normalizedOrZero(q.vec().cast<double>());
  // The shorter pi makes a half turn about 180.000003 degrees.
  return rotationMatrixDegrees(angle * 180 / kTrackballPi, axis);
}

// Fractions of a pixel are cut off: half of 801 gives 400.
std::array<int, 4> cameraViewport(const ViewportFraction& fraction, int width, int height) {
  return {static_cast<int>(width * fraction.x0), static_cast<int>(height * fraction.y0),
          static_cast<int>(width * fraction.width), static_cast<int>(height * fraction.height)};
}

void applyCamera(ViewCamera& camera, int width, int height, const SceneBox& box) {
  camera.viewport = cameraViewport(camera.viewportFraction, width, height);
  const double shownWidth = width * static_cast<double>(camera.viewportFraction.width);
  const double shownHeight = height * static_cast<double>(camera.viewportFraction.height);
  // An empty viewport gets aspect 1, as perspectiveMatrix divides by it.
  const double aspect = shownWidth > 0 && shownHeight > 0 ? shownWidth / shownHeight : 1;
  camera.projectionMatrix = perspectiveMatrix(kFieldOfViewDegrees, aspect, kNearPlane, kFarPlane);

  const Vec3 c = box.centre();
  // The box centre goes to the origin first, so turns and scaling pivot about it; the translation
  // follows them and is therefore not scaled.
  camera.modelviewMatrix =
      lookAtMatrix(camera.eye, camera.centre, camera.upPoint - camera.eye) * translationMatrix(c) *
      translationMatrix(camera.translation.cast<double>()) * quaternionRotationMatrix(camera.trackball.orientation) *
      scaleMatrix(camera.scale.cast<double>()) * camera.rotation.cast<double>() * translationMatrix(-c);
}

}  // namespace corvane
