/*
 * Answers questions about pointer positions by choosing the camera for the pixel column, applying
 * it for the current size, and handing its fresh viewport and matrices to the picking and
 * projection functions. The two cameras and the scene box are the shared state, and a query
 * refreshes the camera it uses, so no drawing has to come first. A size must have been set by
 * resize, since until then the viewports are empty and lifting a pointer fails. Pointer y runs
 * down while window y runs up, so y is flipped on the way in and out.
 */
#include "view/design_view.h"

#include <cmath>
#include <utility>

#include "model/workbench.h"
#include "numerics/console.h"
#include "view/camera_framing.h"
#include "view/camera_matrices.h"
#include "view/camera_projection.h"
#include "view/picking.h"

namespace corvane {

namespace {

// The flat sheet of the selected patch, or null when there is none.
const CSheetMesh* selectedSheet(const Workbench* workbench) {
  return workbench && workbench->scene ? selectedMesh(std::as_const(*workbench->scene)) : nullptr;
}

}  // namespace

DesignView::DesignView(const Workbench* workbench) : workbench_(workbench) {
  setupPatternCamera(cameras_[0]);
  setupSceneCamera(cameras_[1], sceneBox_);
  turnToThreeQuarterView(cameras_[1]);
}

void DesignView::resize(int width, int height) {
  width_ = width;
  height_ = height;
  for (ViewCamera& c : cameras_) resizeCamera(c, width, height);
}

ViewCamera& DesignView::applyCamera(int index) {
  ViewCamera& c = camera(index);
  // The qualified name is needed because the member of the same name hides the free function here.
  corvane::applyCamera(c, width_, height_, sceneBox_);
  return c;
}

int DesignView::PickFace(const CSheetMesh& sheet, int x, int y) {
  const int index = cameraIndexAt(x);
  return pickFace(sheet, applyCamera(index), x, y, index == 0 ? SheetShape::Flat : SheetShape::Folded);
}

int DesignView::PickVertex(int x, int y) {
  const CSheetMesh* sheet = selectedSheet(workbench_);
  if (!sheet || !inPatternHalf(x)) return -1;
  const int face = PickFace(*sheet, x, y);
  // PickFace has just applied camera 0, because x lies in the pattern half, so camera(0) can be
  // read here without applying it again.
  const int vertex = face >= 0 ? nearestFaceCorner(*sheet, face, camera(0), x, y) : -1;
  console().chatterf("picked v=%d f=%d\n", vertex, face);
  return vertex;
}

bool DesignView::Unproject(int x, int y, Vec3& point) {
  const int index = cameraIndexAt(x);
  const ViewCamera& c = applyCamera(index);
  const int windowY = c.viewport[3] - y;
  if (index == 0) return unprojectOntoPattern(c, x, windowY, point);
  return unprojectPoint(c, Vec3(x, windowY, sceneDepthAt(x, windowY)), point);
}

Vec2 DesignView::patternPoint(const Vec2& window) {
  const ViewCamera& c = applyCamera(0);
  Vec3 point;
  if (!unprojectOntoPattern(c, window.x(), c.viewport[3] - window.y(), point)) return window;
  return point.head<2>();
}

Vec2 DesignView::patternPixel(const Vec2& design) {
  const ViewCamera& c = applyCamera(0);
  Vec3 window;
  if (!projectPoint(c, Vec3(design.x(), design.y(), 0), window)) return design;
  return Vec2(window.x(), c.viewport[3] - window.y());
}

bool DesignView::pointerAnchor(int x, int y, Vec3& eyePoint) {
  const int index = cameraIndexAt(x);
  const ViewCamera& c = applyCamera(index);
  const int windowY = c.viewport[3] - y;
  const auto toEye = [&](const Vec3& model) { return Vec3((c.modelviewMatrix * model.homogeneous()).hnormalized()); };
  Vec3 model;
  if (index == 0) {
    if (!unprojectOntoPattern(c, x, windowY, model)) return false;
    eyePoint = toEye(model);
    return true;
  }
  const double depth = sceneDepthAt(x, windowY);
  // 1 is the cleared depth, so a smaller value means that a surface was drawn under the pointer.
  if (depth < 1) {
    if (!unprojectPoint(c, Vec3(x, windowY, depth), model)) return false;
    eyePoint = toEye(model);
    return true;
  }
  // Over the background: along the line of sight to the depth of the box centre.
  Vec3 nearModel, farModel;
  if (!unprojectPoint(c, Vec3(x, windowY, 0), nearModel) || !unprojectPoint(c, Vec3(x, windowY, 1), farModel))
    return false;
  const Vec3 nearEye = toEye(nearModel), farEye = toEye(farModel);
  const Eigen::Matrix4d look = lookAtMatrix(c.eye, c.centre, c.upPoint - c.eye);
  // The box centre goes through the look-at matrix alone, so the camera's translation, scale and
  // turns do not enter pivotZ.
  const double pivotZ = (look * sceneBox_.centre().homogeneous()).hnormalized().z();
  const double span = farEye.z() - nearEye.z();
  if (std::abs(span) < 1e-12) return false;
  // With near z -0.1, far z -1000 and pivotZ -5 the factor is 4.9 / 999.9, about 0.0049 of the way
  // from near to far.
  eyePoint = nearEye + (pivotZ - nearEye.z()) / span * (farEye - nearEye);
  return true;
}

double DesignView::ProjectedLength(double w) { return projectedLength(applyCamera(0), w); }

double DesignView::sceneDepthAt(int, int) { return 1; }

}  // namespace corvane
