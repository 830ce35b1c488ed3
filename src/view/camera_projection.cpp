/*
 * Converts points between model and window space with the viewport and matrices stored in the
 * camera, so applyCamera must have filled them first. Picking on the pattern unprojects the same
 * pixel at two depths and intersects the line between them with z = 0.
 */
#include "view/camera_projection.h"

#include <Eigen/LU>

namespace corvane {

bool projectPoint(const ViewCamera& camera, const Vec3& object, Vec3& window) {
  const Eigen::Vector4d clip = camera.projectionMatrix * (camera.modelviewMatrix * object.homogeneous());
  if (clip.w() == 0) return false;
  const Vec3 ndc = clip.head<3>() / clip.w();
  const auto& viewport = camera.viewport;
  // Maps [-1, 1] to the viewport: x = 0 in a viewport starting at 400 and 400 wide gives 600.
  window = Vec3(viewport[0] + (1 + ndc.x()) * viewport[2] / 2, viewport[1] + (1 + ndc.y()) * viewport[3] / 2,
                (1 + ndc.z()) / 2);
  return true;
}

bool unprojectPoint(const ViewCamera& camera, const Vec3& window, Vec3& object) {
  const auto& viewport = camera.viewport;
  if (viewport[2] <= 0 || viewport[3] <= 0) return false;
  const Eigen::FullPivLU<Eigen::Matrix4d> toClip(camera.projectionMatrix * camera.modelviewMatrix);
  if (!toClip.isInvertible()) return false;
  const Eigen::Vector4d ndc(2 * (window.x() - viewport[0]) / viewport[2] - 1,
                            2 * (window.y() - viewport[1]) / viewport[3] - 1, 2 * window.z() - 1, 1);
  const Eigen::Vector4d result = toClip.solve(ndc);
  if (result.w() == 0) return false;
  object = result.head<3>() / result.w();
  return true;
}

bool unprojectOntoPattern(const ViewCamera& camera, double windowX, double windowY, Vec3& point) {
  Vec3 nearPoint, farPoint;
  if (!unprojectPoint(camera, Vec3(windowX, windowY, 0), nearPoint) ||
      !unprojectPoint(camera, Vec3(windowX, windowY, 1), farPoint))
    return false;
  const double rise = nearPoint.z() - farPoint.z();
  // A near z of 5 and a far z of -15 give t = 5 / 20 = 0.25. A line parallel to the plane gets -1,
  // which takes the far-point branch below.
  const double t = rise != 0 ? nearPoint.z() / rise : -1;
  if (t < 0 || t > 1) {
    point = farPoint;
    return true;
  }
  point = nearPoint + t * (farPoint - nearPoint);
  // Removes the rounding left by the interpolation, so the point lies exactly in the plane.
  point.z() = 0;
  return true;
}

double projectedLength(const ViewCamera& camera, double w) {
  Vec3 origin, tip;
  if (!projectPoint(camera, Vec3::Zero(), origin) || !projectPoint(camera, Vec3(0, w, 0), tip)) return 0;
  // Depth is dropped. Under perspective the result holds for a length at the origin along y, not
  // everywhere in the pattern.
  return (tip - origin).head<2>().norm();
}

}  // namespace corvane
