#include "view/camera_framing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/point_cloud.h"
#include "model/workbench.h"
#include "thickfold/thick_fold.h"
#include "view/camera_matrices.h"
#include "view/design_view.h"
#include "view/render_analysis.h"
#include "view/render_thick_fold.h"

namespace corvane {

namespace {

// How much of the half the design may fill: the folded design's bounding sphere, and the flat
// patterns' box in its limiting direction.
constexpr double kSphereMargin = 0.9;
constexpr double kFlatMargin = 0.8;

// The camera's turn without its scale: `rotation`'s upper 3 x 3 divided by its column length.
Eigen::Matrix3f currentTurn(const ViewCamera& camera) {
  const Eigen::Matrix3f m = camera.rotation.topLeftCorner<3, 3>();
  const float s = m.col(0).norm();
  return s > 0 && std::isfinite(s) ? Eigen::Matrix3f(m / s) : Eigen::Matrix3f::Identity();
}

// Turns `camera` by `turn` and scales it by `scale` about `centre`, bringing that point to the box
// centre; inside `rotation`, so that turns pivot about the design.
void placeCamera(ViewCamera& camera, const Eigen::Matrix3f& turn, const Vec3& centre, double scale,
                 const SceneBox& box) {
  if (!(scale > 0) || !std::isfinite(scale)) return;
  const Vec3 shift = scale * (turn.cast<double>() * (box.centre() - centre));
  camera.rotation.setIdentity();
  camera.rotation.topLeftCorner<3, 3>() = float(scale) * turn;
  camera.rotation.topRightCorner<3, 1>() = shift.cast<float>();
  camera.scale.setOnes();
  camera.translation.setZero();
  camera.trackball.orientation = Eigen::Quaternionf::Identity();
}

// Half the height of what the camera sees in the plane through the box centre.
double visibleHalfHeight(const ViewCamera& camera, const SceneBox& box) {
  return (camera.eye - box.centre()).norm() * std::tan(kFieldOfViewDegrees / 2 * std::numbers::pi / 180);
}

// The folded design: the sphere of `radius` about `centre` fits the half whichever way it is turned.
void frameSphere(ViewCamera& camera, const Eigen::Matrix3f& turn, const Vec3& centre, double radius, double aspect,
                 const SceneBox& box) {
  if (!(radius > 0) || !std::isfinite(radius)) return;
  const double distance = (camera.eye - box.centre()).norm();
  const double halfHeight = visibleHalfHeight(camera, box);
  const double fit = kSphereMargin * std::min(halfHeight, halfHeight * aspect);
  // A sphere close to the eye looks larger: fit it at its near side.
  placeCamera(camera, turn, centre, fit / radius * distance / (distance + fit), box);
}

// The flat patterns, a box in the plane the camera looks straight at: fitted by its sides.
void frameFlatBox(ViewCamera& camera, const Eigen::AlignedBox3d& flat, double aspect, const SceneBox& box) {
  const Vec3 half = flat.sizes() / 2;
  const double halfHeight = visibleHalfHeight(camera, box);
  const double scale = kFlatMargin * std::min(half.x() > 0 ? halfHeight * aspect / half.x() : 1e300,
                                              half.y() > 0 ? halfHeight / half.y() : 1e300);
  if (scale < 1e300) placeCamera(camera, Eigen::Matrix3f::Identity(), flat.center(), scale, box);
}

double halfAspect(const DesignView& view, int index) {
  const ViewportFraction& f = view.camera(index).viewportFraction;
  const double w = view.width() * f.width, h = view.height() * f.height;
  return h > 0 && w > 0 ? w / h : 1;
}

void extendBySheet(DesignBoxes& boxes, const CSheetMesh& sheet) {
  for (OpenMesh::VertexHandle v : sheet.vertices()) {
    const Vec2& uv = sheet.uv(v);
    boxes.flat.extend(Vec3(uv.x(), uv.y(), 0));
    const auto& p = sheet.point(v);
    if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) boxes.folded.extend(Vec3(p[0], p[1], p[2]));
  }
}

void frameBoxes(DesignView& view, const DesignBoxes& boxes, FramingTurn turn) {
  const Eigen::Matrix3f turn3d = turn == FramingTurn::Keep ? currentTurn(view.camera(1)) : threeQuarterTurn();
  if (!boxes.flat.isEmpty()) frameFlatBox(view.camera(0), boxes.flat, halfAspect(view, 0), view.sceneBox());
  if (!boxes.folded.isEmpty())
    frameSphere(view.camera(1), turn3d, boxes.folded.center(), boxes.folded.diagonal().norm() / 2, halfAspect(view, 1),
                view.sceneBox());
  else if (turn == FramingTurn::ThreeQuarter)
    turnToThreeQuarterView(view.camera(1));
}

}  // namespace

Eigen::Matrix3f threeQuarterTurn() {
  const float degrees = float(std::numbers::pi / 180);
  return (Eigen::AngleAxisf(30 * degrees, Eigen::Vector3f::UnitX()) *
          Eigen::AngleAxisf(-25 * degrees, Eigen::Vector3f::UnitY()))
      .toRotationMatrix();
}

void turnToThreeQuarterView(ViewCamera& camera) {
  camera.Reset();
  camera.rotation.topLeftCorner<3, 3>() = threeQuarterTurn();
}

DesignBoxes designBoxes(const Workbench& workbench) {
  DesignBoxes boxes;
  if (!workbench.scene) return boxes;
  for (const auto& sheet : workbench.scene->meshes)
    if (sheet) extendBySheet(boxes, *sheet);
  if (workbench.pointCloud)
    for (const Vec3& p : workbench.pointCloud->points()) boxes.folded.extend(p);
  if (workbench.thickFold) {
    const ThickFold& thick = *workbench.thickFold;
    if (!thick.layout.surfaceA.empty()) {
      boxes.flat.extend(Vec3::Zero());
      boxes.flat.extend(Vec3(thick.length, thick.thickness, 0));
    }
    for (const auto& quad : thickFoldSectionQuads(thick))
      for (const Eigen::Vector2d& corner : quad) boxes.folded.extend(Vec3(corner.x(), corner.y(), 0));
  }
  // The fold-check figure, a unit disc folded out of its plane, takes the sheets' place.
  if (showsFoldCheck(workbench.renderOptions)) boxes.folded = Eigen::AlignedBox3d(Vec3(-1, -1, -1), Vec3(1, 1, 1));
  return boxes;
}

void frameDesign(DesignView& view, const Workbench& workbench, FramingTurn turn) {
  frameBoxes(view, designBoxes(workbench), turn);
}

void frameSelection(DesignView& view, const Workbench& workbench) {
  const Scene* scene = workbench.scene.get();
  const int patch = scene ? scene->selectedPatch : -1;
  if (!scene || patch < 0 || patch >= static_cast<int>(scene->meshes.size()) || !scene->meshes[patch])
    return frameDesign(view, workbench, FramingTurn::Keep);
  const CSheetMesh& sheet = *scene->meshes[patch];
  DesignBoxes boxes;
  const auto isSelected = [&](int fold) {
    return std::find(scene->selectedFolds.begin(), scene->selectedFolds.end(), fold) != scene->selectedFolds.end();
  };
  if (patch < static_cast<int>(scene->folds.size()))
    for (int fold : scene->selectedFolds)
      if (fold >= 0 && fold < static_cast<int>(scene->folds[patch].size()))
        for (const Vec2& p : scene->folds[patch][fold].points) boxes.flat.extend(Vec3(p.x(), p.y(), 0));
  for (OpenMesh::VertexHandle v : sheet.vertices()) {
    if (!isSelected(sheet.vertexFoldId(v))) continue;
    const auto& p = sheet.point(v);
    boxes.folded.extend(Vec3(p[0], p[1], p[2]));
  }
  if (boxes.flat.isEmpty() || boxes.folded.isEmpty()) {
    boxes = DesignBoxes();
    extendBySheet(boxes, sheet);
  }
  frameBoxes(view, boxes, FramingTurn::Keep);
}

}  // namespace corvane
