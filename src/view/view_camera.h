#pragma once
// The camera of one half of the view: a turn (`rotation` with the trackball's running turn on
// top), a pan and a uniform scale about the scene box centre, a look-at set-up, and the matrices
// that the last application of the camera produced.

#include <Eigen/Core>
#include <array>
#include <functional>

#include "numerics/types.h"
#include "view/trackball.h"

namespace corvane {

// What a drag does to the camera.
enum CameraMode : int { kNoMode = 0, kRotateMode = 1, kPanMode = 2, kScaleMode = 4 };

// The box the cameras turn about.
struct SceneBox {
  Vec3 min = Vec3::Constant(-3.5);
  Vec3 max = Vec3::Constant(3.5);
  Vec3 centre() const { return (min + max) / 2; }
};

// Extent of the camera's world: pans move by its width per 1200 pixels and its height per view
// height.
struct ViewVolume {
  double left = 0, bottom = 0, zNear = 0, right = 0, top = 0, zFar = 0;
};

// The camera's part of the view as fractions of the view's width and height.
struct ViewportFraction {
  float x0 = 0, y0 = 0, width = 1, height = 1;
};

struct ViewCamera {
  Eigen::Matrix4f rotation = Eigen::Matrix4f::Identity();  // column-major, as OpenGL multiplies it
  Eigen::Matrix4f storedRotation = Eigen::Matrix4f::Identity();
  Trackball trackball;
  Trackball storedTrackball;
  Eigen::Vector3f translation = Eigen::Vector3f::Zero();
  Eigen::Vector3f storedTranslation = Eigen::Vector3f::Zero();
  int lastX = 0, lastY = 0;  // pointer position of the last drag step
  int storedLastX = 0, storedLastY = 0;
  Eigen::Vector3f scale = Eigen::Vector3f::Ones();  // the operations keep the three equal
  Eigen::Vector3f storedScale = Eigen::Vector3f::Ones();
  int heightPx = 800;  // view height: the vertical pan divisor
  int widthPx = 1200;  // the horizontal pan divisor, whatever the view width
  ViewVolume volume;
  CameraMode mode = kNoMode;
  CameraMode storedMode = kNoMode;
  Vec3 eye = Vec3::Zero();
  Vec3 centre = Vec3::Zero();
  Vec3 upPoint = Vec3::Zero();  // the up vector is upPoint - eye
  ViewportFraction viewportFraction;
  // Eye-space distance of the point a pan holds under the pointer; 0: pans move by the volume.
  double panDepth = 0;
  // Written each time the camera is applied (camera_matrices.h); picking and projection read them.
  Eigen::Matrix4d projectionMatrix = Eigen::Matrix4d::Identity();
  Eigen::Matrix4d modelviewMatrix = Eigen::Matrix4d::Identity();
  std::array<int, 4> viewport = {0, 0, 0, 0};  // x, y, width, height in window pixels

  // Starts a drag at pointer (x, y) (view pixels, origin top-left); a rotating camera starts its
  // trackball there.
  void BeginDrag(int x, int y);
  // Moves the drag to (x, y) by `mode`: rotate turns the trackball; pan moves `translation` so
  // that a point `panDepth` in front of the eye follows the pointer pixel for pixel (without a
  // pan depth: by the volume's width per 1200 pixels right and its height per view height up);
  // scale multiplies `scale` by 1.1 when y grew, else by 0.9.
  void Drag(int x, int y);
  // Folds a finished turn or scale into `rotation` (the picture stays as it is): rotate
  // multiplies the trackball's turn in from the left and resets it, scale multiplies
  // diag(scale, 1) in from the left and resets `scale` to 1.
  void EndDrag();
  // One wheel notch: scale mode, `scale` times 0.9 for delta < 1 (towards the user), else 1.1,
  // folded into `rotation` at once.
  void WheelStep(int delta);
  // One wheel notch (factor as WheelStep) about `eyePoint`, a point in eye coordinates: the
  // camera moves so that the point stays where it is, and so under the pointer.
  void ZoomAbout(const Vec3& eyePoint, int delta, const SceneBox& box);
  // Identity turn, no pan, unit scale, no mode, pointer (0, 0). Stored copies, eye, volume and
  // viewport stay.
  void Reset();
  // Copies turn, trackball, pan, last pointer, scale and mode into the stored copies.
  void Store();
  // Copies them back. The trackball's scales stay as they are: they belong to the view's current
  // size, not to the stored camera.
  void Recall();
};

// Camera 0 of a new view: the left half, the flat patterns seen straight down the z axis from
// (0, 0, 9); volume 20 x 20 x 2 about the origin.
void setupPatternCamera(ViewCamera& camera);
// Camera 1 of a new view: the right half, the 3-D result seen down the z axis from 4 box depths
// above the box; volume = the box.
void setupSceneCamera(ViewCamera& camera, const SceneBox& box);
// A view resized to width x height pixels: pan divisor and trackball sphere follow (a height
// below 1 counts as 1).
void resizeCamera(ViewCamera& camera, int width, int height);

// The "rotateCamera" animation: the camera turns in rotate mode as if the pointer were dragged
// from (1000, 450) left to (5, 450) in steps of 5 pixels, twice; `repaintNow` runs after each of
// the 400 steps. The turn is left in the trackball, not folded into `rotation`.
void runRotateAnimation(ViewCamera& camera, const std::function<void()>& repaintNow);

}  // namespace corvane
