#include "view/camera_framing.h"

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/point_cloud.h"
#include "thickfold/thick_fold.h"
#include "model/workbench.h"
#include "view/design_view.h"
#include "view/render_analysis.h"
#include "view/render_thick_fold.h"

namespace corvane {

namespace {

// How much of the half the design may fill.
constexpr double kMargin = 0.9;

// Scales `camera` (looking down the z axis, no turn) about `centre` and brings that point to the
// box centre, so that the sphere of `radius` about it fits the visible part of the plane through the scene box centre.
void frameSphere(ViewCamera& camera, const Vec3& centre, double radius, double aspect, const SceneBox& box) {
  if (!(radius > 0) || !std::isfinite(radius)) return;
  const double distance = (camera.eye - box.centre()).norm();
  const double halfHeight = distance * std::tan(22.5 * std::numbers::pi / 180);
  const double fit = kMargin * std::min(halfHeight, halfHeight * aspect);
  // A sphere close to the eye looks larger: fit it at its near side.
  const double scale = fit / radius * distance / (distance + fit);
  // Moved to the box centre and scaled inside `rotation`, so that turns pivot about the design.
  const Vec3 shift = scale * (box.centre() - centre);
  camera.rotation.setIdentity();
  camera.rotation.topLeftCorner<3, 3>() *= float(scale);
  camera.rotation.topRightCorner<3, 1>() = shift.cast<float>();
  camera.scale.setOnes();
  camera.translation.setZero();
}

double halfAspect(const DesignView& view, int index) {
  const ViewportFraction& f = view.camera(index).viewportFraction;
  const double w = view.width() * f.width, h = view.height() * f.height;
  return h > 0 && w > 0 ? w / h : 1;
}

// Frames the cameras whose flags are set.
void frameCameras(DesignView& view, const Workbench& workbench, bool pattern, bool folded3d) {
  if (!workbench.scene) return;
  Eigen::AlignedBox3d flat, folded;
  for (const auto& sheet : workbench.scene->meshes) {
    if (!sheet) continue;
    for (OpenMesh::VertexHandle v : sheet->vertices()) {
      const Vec2& uv = sheet->uv(v);
      flat.extend(Vec3(uv.x(), uv.y(), 0));
      const auto& p = sheet->point(v);
      if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) folded.extend(Vec3(p[0], p[1], p[2]));
    }
  }
  if (workbench.pointCloud)
    for (const Vec3& p : workbench.pointCloud->points()) folded.extend(p);
  if (workbench.thickFold) {
    const ThickFold& thick = *workbench.thickFold;
    if (!thick.layout.surfaceA.empty()) {
      flat.extend(Vec3::Zero());
      flat.extend(Vec3(thick.length, thick.thickness, 0));
    }
    for (const auto& quad : thickFoldSectionQuads(thick))
      for (const Eigen::Vector2d& corner : quad) folded.extend(Vec3(corner.x(), corner.y(), 0));
  }
  // The fold-check figure, a unit disc folded out of its plane, takes the sheets' place.
  if (showsFoldCheck(workbench.renderOptions)) folded = Eigen::AlignedBox3d(Vec3(-1, -1, -1), Vec3(1, 1, 1));
  if (pattern && !flat.isEmpty())
    frameSphere(view.camera(0), flat.center(), flat.diagonal().head<2>().norm() / 2, halfAspect(view, 0),
                view.sceneBox());
  if (folded3d && !folded.isEmpty())
    frameSphere(view.camera(1), folded.center(), folded.diagonal().norm() / 2, halfAspect(view, 1), view.sceneBox());
}

}  // namespace

void frameDesign(DesignView& view, const Workbench& workbench) { frameCameras(view, workbench, true, true); }

void frameFoldedSheets(DesignView& view, const Workbench& workbench) { frameCameras(view, workbench, false, true); }

}  // namespace corvane
