#pragma once
// The virtual trackball that turns the 3-D camera: pointer positions are mapped onto a unit
// sphere that spans the whole view, and every drag step turns `orientation` by the arc between
// the last two sphere points.

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace corvane {

struct Trackball {
  Eigen::Vector3f lastPoint = Eigen::Vector3f::Zero();  // the last pointer position on the sphere
  float scaleX = 1;                                     // 2 / (view width - 1) once the view is sized
  float scaleY = 1;                                     // 2 / (view height - 1)
  Eigen::Quaternionf orientation = Eigen::Quaternionf::Identity();
  Eigen::Quaternionf step = Eigen::Quaternionf::Identity();  // the last increment

  // Fits the sphere to a view of width x height pixels. A side below 2 pixels counts as 2, so that
  // a collapsed window never makes the scales infinite.
  void resize(int width, int height);
  // Pointer (x, y) in view pixels, origin top-left, on the unit sphere: a = scaleX x - 1,
  // b = 1 - scaleY y; (a, b, sqrt(1 - a^2 - b^2)) inside the unit circle, else (a, b, 0) scaled
  // onto the circle.
  Eigen::Vector3f mapToSphere(int x, int y) const;
  // Starts a turn at (x, y).
  void begin(int x, int y);
  // Turns `orientation` by twice the arc from `lastPoint` to the sphere point of (x, y), about
  // their cross product (the increment multiplies from the left); nothing turns when the two
  // points are parallel. `lastPoint` becomes the new point in any case.
  void drag(int x, int y);
};

}  // namespace corvane
