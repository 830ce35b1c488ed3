#pragma once
// Checks of folded sheets against plain geometry: planar sides, angles between them, edge lengths.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "mesh/sheet_mesh.h"

namespace corvane::testing {

inline Vec3 point(const CSheetMesh& mesh, int v) {
  const auto& p = mesh.point(mesh.vertex_handle(v));
  return Vec3(p[0], p[1], p[2]);
}

inline Vec3 faceNormal(const CSheetMesh& mesh, OpenMesh::FaceHandle f) {
  std::vector<Vec3> corners;
  for (auto v : mesh.fv_range(f)) corners.push_back(point(mesh, v.idx()));
  return (corners[1] - corners[0]).cross(corners[2] - corners[0]).normalized();
}

// The common normal of the faces whose corners all satisfy `inside` (on their rest uv); fails the
// test when those faces are not coplanar.
inline Vec3 sideNormal(const CSheetMesh& mesh, const std::function<bool(const Vec2&)>& inside) {
  Vec3 first = Vec3::Zero();
  double widest = 0;
  for (auto f : mesh.faces()) {
    bool all = true;
    for (auto v : mesh.fv_range(f)) all = all && inside(mesh.uv(v));
    if (!all) continue;
    const Vec3 n = faceNormal(mesh, f);
    if (first.isZero()) first = n;
    widest = std::max(widest, std::acos(std::clamp(n.dot(first), -1.0, 1.0)));
  }
  EXPECT_FALSE(first.isZero());
  EXPECT_LT(widest, 1e-6) << "the side is not planar";
  return first;
}

inline double angleBetween(const Vec3& a, const Vec3& b) { return std::acos(std::clamp(a.dot(b), -1.0, 1.0)); }

// Mean normal of the faces whose corners all lie in lowU < u < highU.
inline Vec3 stripNormal(const CSheetMesh& mesh, double lowU, double highU) {
  Vec3 sum = Vec3::Zero();
  for (auto f : mesh.faces()) {
    bool inside = true;
    for (auto v : mesh.fv_range(f)) inside = inside && mesh.uv(v).x() > lowU && mesh.uv(v).x() < highU;
    if (inside) sum += faceNormal(mesh, f);
  }
  EXPECT_FALSE(sum.isZero()) << "no face in " << lowU << " < u < " << highU;
  return sum.normalized();
}

// Angle between the flat sides of a fold at u = middle: the faces wholly beyond |u - middle| > band.
inline double sideAngleDegrees(const CSheetMesh& mesh, double middle, double band) {
  return angleBetween(stripNormal(mesh, -1e9, middle - band), stripNormal(mesh, middle + band, 1e9)) * 180 /
         std::numbers::pi;
}

// Relative change of every edge's length from its rest (uv) length, sorted.
inline std::vector<double> edgeLengthErrors(const CSheetMesh& mesh) {
  std::vector<double> errors;
  for (auto e : mesh.edges()) {
    const auto h = mesh.halfedge_handle(e, 0);
    const auto a = mesh.from_vertex_handle(h), b = mesh.to_vertex_handle(h);
    const double rest = (mesh.uv(b) - mesh.uv(a)).norm();
    errors.push_back(std::abs((point(mesh, b.idx()) - point(mesh, a.idx())).norm() - rest) / rest);
  }
  std::sort(errors.begin(), errors.end());
  return errors;
}

// Largest difference between an edge's 3-D length and its rest (uv) length.
inline double largestEdgeChange(const CSheetMesh& mesh) {
  double worst = 0;
  for (auto e : mesh.edges()) {
    const auto h = mesh.halfedge_handle(e, 0);
    const auto a = mesh.from_vertex_handle(h), b = mesh.to_vertex_handle(h);
    worst = std::max(worst,
                     std::abs((point(mesh, b.idx()) - point(mesh, a.idx())).norm() - (mesh.uv(b) - mesh.uv(a)).norm()));
  }
  return worst;
}

inline void expectEdgeLengthsPreserved(const CSheetMesh& mesh, double tolerance) {
  for (auto e : mesh.edges()) {
    const auto h = mesh.halfedge_handle(e, 0);
    const auto a = mesh.from_vertex_handle(h), b = mesh.to_vertex_handle(h);
    const double rest = (mesh.uv(b) - mesh.uv(a)).norm();
    EXPECT_NEAR((point(mesh, b.idx()) - point(mesh, a.idx())).norm(), rest, tolerance) << "edge " << e.idx();
  }
}

//  A 9 x 9 unit grid (rising diagonals) with one straight fold up the middle column u = 4:
//
//  72 +--+--+--+--+--+--+--+--+ 80
//     |  left      |      right|
//     |  u <= 3    |4   u >= 5 |
//   0 +--+--+--+--+--+--+--+--+ 8
inline std::vector<std::vector<int>> middleFold() {
  std::vector<int> chain;
  for (int r = 0; r < 9; ++r) chain.push_back(r * 9 + 4);
  return {chain};
}
inline bool leftSide(const Vec2& uv) { return uv.x() <= 3.5; }
inline bool rightSide(const Vec2& uv) { return uv.x() >= 4.5; }

}  // namespace corvane::testing
