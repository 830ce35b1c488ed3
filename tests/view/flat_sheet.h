#pragma once
// Small flat sheets and the pixel geometry of an untouched pattern camera, computed by hand so the
// view tests do not lean on the code they test.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "mesh/sheet_mesh.h"
#include "numerics/types.h"

namespace corvane::testing {

// The view size the camera tests take.
inline constexpr int kWidth = 1200, kHeight = 800;

// A columns x rows grid of unit cells from `origin`, every cell cut along its rising diagonal:
//
//   d---c
//   | / |     faces (a, b, c) then (a, c, d); cell (i, j) gives faces 2 (j columns + i) + 0, 1
//   a---b
//
// Interior points are moved by `interiorShift(i, j)`. The 3-D points are lifted to z = 5 and
// sheared, so that anything reading them instead of `uv` goes wrong.
struct FlatSheet {
  std::unique_ptr<CSheetMesh> mesh = std::make_unique<CSheetMesh>();
  std::vector<Vec2> uv;                   // per vertex
  std::vector<std::array<int, 3>> faces;  // per face, its corners
  int columns = 0, rows = 0;
  int vertexIndex(int i, int j) const { return j * (columns + 1) + i; }
};

inline FlatSheet flatGridSheet(int columns, int rows, double cell = 1.0, Vec2 origin = Vec2::Zero(),
                               bool irregular = false) {
  FlatSheet sheet;
  sheet.columns = columns;
  sheet.rows = rows;
  std::vector<OpenMesh::VertexHandle> handles;
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i) {
      Vec2 p = origin + cell * Vec2(i, j);
      if (irregular && i > 0 && j > 0 && i < columns && j < rows)
        p += 0.3 * cell * Vec2(std::sin(3.1 * i + 1.7 * j), std::cos(2.3 * i - 0.9 * j));
      sheet.uv.push_back(p);
      handles.push_back(sheet.mesh->addSheetVertex(Vec3(p.x() + 0.7 * p.y(), -p.y(), 5)));
      sheet.mesh->setUv(handles.back(), p);
    }
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      const int a = sheet.vertexIndex(i, j), b = sheet.vertexIndex(i + 1, j);
      const int c = sheet.vertexIndex(i + 1, j + 1), d = sheet.vertexIndex(i, j + 1);
      for (const std::array<int, 3>& corners : {std::array<int, 3>{a, b, c}, std::array<int, 3>{a, c, d}}) {
        sheet.mesh->addSheetFace({handles[corners[0]], handles[corners[1]], handles[corners[2]]});
        sheet.faces.push_back(corners);
      }
    }
  return sheet;
}

// An untouched pattern camera in a view of height H looks at the origin from 9 units away with a
// 45-degree vertical field of view, so one design unit spans H / (18 tan 22.5 deg) pixels in both
// directions and the origin sits at the middle of the left half.
inline double patternPixelsPerUnit(int viewHeight) { return viewHeight / (18 * std::tan(std::numbers::pi / 8)); }

// The design point under pointer (x, y) (origin top-left) of a view width x height (both even) for
// a pattern camera panned by `pan` and scaled by `zoom` about the origin.
inline Vec2 designPointUnder(double x, double y, int width, int height, Vec2 pan = Vec2::Zero(), double zoom = 1) {
  const double s = patternPixelsPerUnit(height);
  const Vec2 onPlane((x - width / 4.0) / s, (height / 2.0 - y) / s);
  return (onPlane - pan) / zoom;
}

// The pointer position (origin top-left) over design point p, the inverse of designPointUnder.
inline Vec2 pointerOver(const Vec2& p, int width, int height, Vec2 pan = Vec2::Zero(), double zoom = 1) {
  const double s = patternPixelsPerUnit(height);
  const Vec2 onPlane = zoom * p + pan;
  return Vec2(width / 4.0 + s * onPlane.x(), height / 2.0 - s * onPlane.y());
}

// Signed distance of p from the edges of triangle (a, b, c), positive inside for a
// counter-clockwise triangle: the smallest over the three edges.
inline double insideMargin(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
  auto edge = [&](const Vec2& from, const Vec2& to) {
    const Vec2 d = to - from;
    return (d.x() * (p.y() - from.y()) - d.y() * (p.x() - from.x())) / d.norm();
  };
  return std::min({edge(a, b), edge(b, c), edge(c, a)});
}

inline double segmentDistance(const Vec2& p, const Vec2& a, const Vec2& b) {
  const Vec2 d = b - a;
  const double t = std::clamp((p - a).dot(d) / d.squaredNorm(), 0.0, 1.0);
  return (p - (a + t * d)).norm();
}

// Distance of p from the closed triangle (a, b, c) (0 inside).
inline double triangleDistance(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
  if (insideMargin(p, a, b, c) >= 0) return 0;
  return std::min({segmentDistance(p, a, b), segmentDistance(p, b, c), segmentDistance(p, c, a)});
}

}  // namespace corvane::testing
