/*
 * Turns pointer drags and wheel notches into changes of a camera's turn, pan and scale, and gives
 * the two cameras their starting set-ups. A drag runs as BeginDrag, Drag steps and EndDrag, with
 * `mode` set beforehand because it selects what each of them does. While it runs, the turn gathers
 * in the trackball and the zoom in `scale`; EndDrag folds them into `rotation`, whereas a pan goes
 * straight into `translation`. Each step is measured from lastX and lastY, which the step then
 * updates.
 */
#include "view/view_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "view/camera_matrices.h"

namespace corvane {

namespace {

// A delta of 0 counts as towards the user. The factors are not inverses: a notch each way leaves
// 1.1 * 0.9 = 0.99.
float wheelFactor(int delta) { return delta < 1 ? 0.9f : 1.1f; }

// The pan that moves a point panDepth in front of the eye by (dx, dy) pixels (y downwards): the
// pixel's size at that depth, turned from eye axes into the axes the translation moves along.
Eigen::Vector3f pointerPanStep(const ViewCamera& camera, int dx, int dy) {
  const double viewportHeight = std::max(1.0, double(camera.heightPx) * camera.viewportFraction.height);
  // The visible height at panDepth is 2 * panDepth * tan(half the field of view); divided by the
  // viewport height it gives units per pixel, used for x as well.
  const double pixel =
      2 * camera.panDepth * std::tan(kFieldOfViewDegrees / 2 * std::numbers::pi / 180) / viewportHeight;
  const Eigen::Matrix3d look =
      lookAtMatrix(camera.eye, camera.centre, camera.upPoint - camera.eye).topLeftCorner<3, 3>();
  // `look` is a pure rotation, so its transpose is its inverse. dy changes sign because pixels
  // count downwards.
  return (look.transpose() * Vec3(dx * pixel, -dy * pixel, 0)).cast<float>();
}

}  // namespace

void ViewCamera::BeginDrag(int x, int y) {
  lastX = x;
  lastY = y;
  if (mode == kRotateMode) trackball.begin(x, y);
}

void ViewCamera::Drag(int x, int y) {
  switch (mode) {
    case kRotateMode:
      trackball.drag(x, y);
      break;
    case kPanMode:
      if (panDepth > 0) {
        translation += pointerPanStep(*this, x - lastX, y - lastY);
        break;
      }
      // With a volume 20 wide, 60 pixels to the right move the camera's pan by 20 * 60 / 1200 = 1.
      // The volume is in doubles, so no integer division occurs.
      translation.x() += static_cast<float>((volume.right - volume.left) * (x - lastX) / widthPx);
      translation.y() += static_cast<float>((volume.top - volume.bottom) * (lastY - y) / heightPx);
      break;
    case kScaleMode:
      // The factor applies per step, whatever the distance; a step with unchanged y shrinks.
      scale *= y > lastY ? 1.1f : 0.9f;
      break;
    case kNoMode:
      break;
  }
  lastX = x;
  lastY = y;
}

void ViewCamera::EndDrag() {
  if (mode == kRotateMode) {
    Eigen::Matrix4f turn = Eigen::Matrix4f::Identity();
    turn.topLeftCorner<3, 3>() = trackball.orientation.toRotationMatrix();
    // Multiplied from the left, the new turn acts after the earlier ones, about the fixed axes.
    // The trackball is then reset, or the turn would count twice.
    rotation = turn * rotation;
    trackball.orientation = Eigen::Quaternionf::Identity();
  } else if (mode == kScaleMode) {
    rotation = Eigen::Vector4f(scale.x(), scale.y(), scale.z(), 1).asDiagonal() * rotation;
    scale = Eigen::Vector3f::Ones();
  }
}

void ViewCamera::WheelStep(int delta) {
  // EndDrag folds the scale only in this mode, which stays set afterwards.
  mode = kScaleMode;
  scale *= wheelFactor(delta);
  EndDrag();
}

void ViewCamera::ZoomAbout(const Vec3& eyePoint, int delta, const SceneBox& box) {
  // The point sits at c + translation + u before the notch and at c + translation + f u after it
  // (the scale acts about the box centre c): moving by (1 - f) u keeps it in place.
  const Eigen::Matrix4d look = lookAtMatrix(eye, centre, upPoint - eye);
  // Inverts the look-at transform, rotation transposed after taking off its offset, to get from
  // eye to world coordinates.
  const Vec3 world = look.topLeftCorner<3, 3>().transpose() * (eyePoint - look.topRightCorner<3, 1>());
  const Vec3 u = world - box.centre() - translation.cast<double>();
  const float f = wheelFactor(delta);
  // For u = (2, 0, 0) and f = 1.1 the pan changes by -0.2, and the scaled offset 2.2 ends at 2
  // again.
  translation += ((1 - f) * u).cast<float>();
  WheelStep(delta);
}

void ViewCamera::Reset() {
  rotation = Eigen::Matrix4f::Identity();
  translation = Eigen::Vector3f::Zero();
  lastX = lastY = 0;
  mode = kNoMode;
  scale = Eigen::Vector3f::Ones();
  trackball.orientation = Eigen::Quaternionf::Identity();
}

void ViewCamera::Store() {
  storedRotation = rotation;
  storedTrackball = trackball;
  storedTranslation = translation;
  storedLastX = lastX;
  storedLastY = lastY;
  storedScale = scale;
  storedMode = mode;
}

void ViewCamera::Recall() {
  rotation = storedRotation;
  // Saved before the whole trackball is overwritten, since the view may have been resized after
  // Store.
  const float scaleX = trackball.scaleX, scaleY = trackball.scaleY;
  trackball = storedTrackball;
  trackball.scaleX = scaleX;
  trackball.scaleY = scaleY;
  translation = storedTranslation;
  lastX = storedLastX;
  lastY = storedLastY;
  scale = storedScale;
  mode = storedMode;
}

void setupPatternCamera(ViewCamera& camera) {
  camera.viewportFraction = {0, 0, 0.5f, 1};
  camera.Reset();
  camera.volume = {.left = -10, .bottom = -10, .zNear = -1, .right = 10, .top = 10, .zFar = 1};
  camera.eye = Vec3(0, 0, 9);
  camera.centre = Vec3(0, 0, 4);
  camera.upPoint = Vec3(0, 1, 5);
}

void setupSceneCamera(ViewCamera& camera, const SceneBox& box) {
  camera.viewportFraction = {0.5f, 0, 0.5f, 1};
  camera.Reset();
  camera.volume = {.left = box.min.x(),
                   .bottom = box.min.y(),
                   .zNear = box.min.z(),
                   .right = box.max.x(),
                   .top = box.max.y(),
                   .zFar = box.max.z()};
  const Vec3 c = box.centre();
  const double depth = box.max.z() - box.min.z();
  // For the default box, 7 deep with its top at 3.5, the eye is at z = 31.5 and the centre at
  // 16.5. The -1 keeps the two apart even for a box of depth 0.
  camera.eye = Vec3(c.x(), c.y(), box.max.z() + 4 * depth);
  camera.centre = Vec3(c.x(), c.y(), box.max.z() + 2 * depth - 1);
  camera.upPoint = Vec3(c.x(), c.y() + 1, box.max.z() + 2 * depth);
}

void resizeCamera(ViewCamera& camera, int width, int height) {
  camera.heightPx = std::max(height, 1);
  camera.trackball.resize(width, height);
}

void runRotateAnimation(ViewCamera& camera, const std::function<void()>& repaintNow) {
  constexpr int kStartX = 1000, kY = 450, kStep = 5, kEndX = 5;
  camera.mode = kRotateMode;
  for (int pass = 0; pass < 2; ++pass) {
    // Restarting here makes the jump from x = 5 back to 1000 no part of the turn, so the second
    // pass continues in the same direction. The first Drag of a pass does not move.
    camera.BeginDrag(kStartX, kY);
    for (int x = kStartX; x >= kEndX; x -= kStep) {
      camera.Drag(x, kY);
      repaintNow();
    }
  }
}

}  // namespace corvane
