#pragma once
// The matrices a camera hands to drawing and picking, built as OpenGL and GLU build them
// (column-major 4 x 4, the same numbers that reading the matrices back from OpenGL gives).

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <array>

#include "numerics/types.h"
#include "view/view_camera.h"

namespace corvane {

// The vertical field of view of both cameras.
inline constexpr double kFieldOfViewDegrees = 45;

// The look-at matrix from `eye` towards `centre` with `up` roughly upwards (gluLookAt).
Eigen::Matrix4d lookAtMatrix(const Vec3& eye, const Vec3& centre, const Vec3& up);
// Perspective projection with vertical field of view `fovyDegrees` and width / height `aspect`
// (gluPerspective).
Eigen::Matrix4d perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);
// Turn by `degrees` about `axis` (glRotate); the identity for a zero axis.
Eigen::Matrix4d rotationMatrixDegrees(double degrees, const Vec3& axis);
Eigen::Matrix4d translationMatrix(const Vec3& offset);
Eigen::Matrix4d scaleMatrix(const Vec3& factors);
// The turn of a trackball quaternion as the view applies it: angle 2 acos(w) (w clamped to
// [-1, 1]) about the normalised vector part, or about z when the angle is below 1e-6, converted
// to degrees with the divisor 3.1415925 rather than pi (the turn comes out a hair larger than
// the quaternion's, about 5e-8 relative).
Eigen::Matrix4d quaternionRotationMatrix(const Eigen::Quaternionf& q);

// The camera's viewport in a view of width x height pixels: truncated fractions of the view.
std::array<int, 4> cameraViewport(const ViewportFraction& fraction, int width, int height);

// Applies `camera` for drawing its half of a width x height view: viewport; projection with a
// 45-degree vertical field of view over the viewport's aspect (1 for an empty viewport), near 0.1,
// far 1000; model-view = look-at, then about the box centre c: translate by c and `translation`,
// the trackball's turn, `scale`, `rotation`, translate by -c. Writes `viewport`,
// `projectionMatrix` and `modelviewMatrix` of the camera.
void applyCamera(ViewCamera& camera, int width, int height, const SceneBox& box);

}  // namespace corvane
