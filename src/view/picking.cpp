#include "view/picking.h"

#include <limits>
#include <optional>
#include <vector>

#include "mesh/sheet_mesh.h"
#include "view/camera_projection.h"

namespace corvane {

namespace {

using Vec4 = Eigen::Vector4d;
using Polygon = std::vector<Vec4>;

// The pick frustum as six half-spaces plane . (X, Y, Z, W) >= 0 of clip space: the window square
// of the pick region in x and y, and the depth range.
std::array<Vec4, 6> pickFrustum(const ViewCamera& camera, int x, int y) {
  const auto& viewport = camera.viewport;
  const double half = kPickRegionPixels / 2;
  const double centreX = x, centreY = viewport[3] - y;
  auto toNdc = [](double window, int origin, int size) { return 2 * (window - origin) / size - 1; };
  const double xLow = toNdc(centreX - half, viewport[0], viewport[2]);
  const double xHigh = toNdc(centreX + half, viewport[0], viewport[2]);
  const double yLow = toNdc(centreY - half, viewport[1], viewport[3]);
  const double yHigh = toNdc(centreY + half, viewport[1], viewport[3]);
  return {Vec4(1, 0, 0, -xLow),  Vec4(-1, 0, 0, xHigh), Vec4(0, 1, 0, -yLow),
          Vec4(0, -1, 0, yHigh), Vec4(0, 0, 1, 1),      Vec4(0, 0, -1, 1)};
}

// Keeps the part of the convex polygon `polygon` on the non-negative side of `plane`
// (Sutherland-Hodgman); `kept` receives the result.
void clipToHalfSpace(const Polygon& polygon, const Vec4& plane, Polygon& kept) {
  kept.clear();
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec4& a = polygon[i];
    const Vec4& b = polygon[(i + 1) % n];
    const double da = plane.dot(a), db = plane.dot(b);
    if (da >= 0) kept.push_back(a);
    if ((da >= 0) != (db >= 0)) kept.push_back(a + da / (da - db) * (b - a));
  }
}

// Smallest window depth of the part of the clip-space polygon inside the frustum; nothing when no
// part is inside.
std::optional<double> nearestDepthInside(Polygon& polygon, const std::array<Vec4, 6>& frustum, Polygon& scratch) {
  for (const Vec4& plane : frustum) {
    bool anyInside = false;
    for (const Vec4& corner : polygon) anyInside = anyInside || plane.dot(corner) >= 0;
    if (!anyInside) return std::nullopt;
    clipToHalfSpace(polygon, plane, scratch);
    polygon.swap(scratch);
  }
  std::optional<double> nearest;
  for (const Vec4& corner : polygon) {
    if (corner.w() <= 0) continue;  // only the eye point itself can lie on the frustum with w = 0
    const double depth = (corner.z() / corner.w() + 1) / 2;
    if (!nearest || depth < *nearest) nearest = depth;
  }
  return nearest;
}

}  // namespace

int pickFace(const CSheetMesh& sheet, const ViewCamera& camera, int x, int y, SheetShape shape) {
  if (camera.viewport[2] <= 0 || camera.viewport[3] <= 0) return -1;
  const std::array<Vec4, 6> frustum = pickFrustum(camera, x, y);
  const Eigen::Matrix4d toClip = camera.projectionMatrix * camera.modelviewMatrix;
  std::vector<Vec4> clip(sheet.n_vertices());
  for (OpenMesh::VertexHandle v : sheet.vertices()) {
    if (shape == SheetShape::Flat) {
      const Vec2& uv = sheet.uv(v);
      clip[v.idx()] = toClip * Vec4(uv.x(), uv.y(), 0, 1);
    } else {
      const auto& p = sheet.point(v);
      clip[v.idx()] = toClip * Vec4(p[0], p[1], p[2], 1);
    }
  }

  int picked = -1;
  double pickedDepth = std::numeric_limits<double>::infinity();
  Polygon polygon, scratch;
  for (OpenMesh::FaceHandle f : sheet.faces()) {
    polygon.clear();
    for (OpenMesh::VertexHandle v : sheet.fv_range(f)) polygon.push_back(clip[v.idx()]);
    const std::optional<double> depth = nearestDepthInside(polygon, frustum, scratch);
    if (depth && *depth < pickedDepth) {
      picked = f.idx();
      pickedDepth = *depth;
    }
  }
  return picked;
}

int nearestFaceCorner(const CSheetMesh& sheet, int face, const ViewCamera& camera, int x, int y) {
  if (face < 0 || face >= static_cast<int>(sheet.n_faces())) return -1;
  int nearest = -1;
  double nearestDistance = std::numeric_limits<double>::infinity();
  for (OpenMesh::VertexHandle v : sheet.fv_range(sheet.face_handle(face))) {
    const Vec2& uv = sheet.uv(v);
    Vec3 window;
    if (!projectPoint(camera, Vec3(uv.x(), uv.y(), 0), window)) continue;
    const double dx = window.x() - x;
    const double dy = (camera.viewport[3] - window.y()) - y;
    const double distance = dx * dx + dy * dy;
    if (distance < nearestDistance) {
      nearest = v.idx();
      nearestDistance = distance;
    }
  }
  return nearest;
}

}  // namespace corvane
