#pragma once
// Fixtures of the base tests: grid-shaped OBJ models and the checks of base frames on a cylinder.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "mesh/sheet_mesh.h"

namespace corvane::testing {

// An OBJ model of columns x rows unit cells laid out flat ("vt" i, j) with vertex (i, j) at
// `point(i, j)` in space; cells cut along their rising diagonal as in gridTriangulation, or with
// `quads` one face "f a b c d" per cell (which a fan from a splits into the same two triangles).
inline std::string gridModelObj(int columns, int rows, const std::function<Vec3(int, int)>& point, bool quads = false) {
  std::string v, vt, f;
  auto number = [](double x) { return std::to_string(x); };
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i) {
      const Vec3 p = point(i, j);
      v += "v " + number(p.x()) + " " + number(p.y()) + " " + number(p.z()) + "\n";
      vt += "vt " + std::to_string(i) + " " + std::to_string(j) + "\n";
    }
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      const int a = j * (columns + 1) + i + 1, b = a + 1, c = a + columns + 2, d = a + columns + 1;
      if (quads) {
        f += "f " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d) +
             "\n";
        continue;
      }
      f += "f " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + "\n";
      f += "f " + std::to_string(a) + " " + std::to_string(c) + " " + std::to_string(d) + "\n";
    }
  return v + vt + f;
}

// Every base frame of `mesh` is orthonormal and its normal points along the radius of a cylinder
// round the y axis, all outward or all inward.
inline void expectRadialOrthonormalFrames(const CSheetMesh& mesh) {
  int outward = 0, inward = 0;
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    SCOPED_TRACE(v.idx());
    const Vec3 u = mesh.baseU(v), w = mesh.baseV(v), n = mesh.baseNormal(v), p = mesh.basePos(v);
    EXPECT_NEAR(u.norm(), 1, 1e-9);
    EXPECT_NEAR(w.norm(), 1, 1e-9);
    EXPECT_NEAR(n.norm(), 1, 1e-9);
    EXPECT_NEAR(u.dot(w), 0, 1e-9);
    EXPECT_NEAR(u.dot(n), 0, 1e-9);
    EXPECT_NEAR(w.dot(n), 0, 1e-9);
    const double along = n.dot(Vec3(p.x(), 0, p.z()).normalized());
    EXPECT_GT(std::abs(along), 0.99);
    (along > 0 ? outward : inward)++;
    const auto& normal = mesh.normal(v);
    EXPECT_NEAR((Vec3(normal[0], normal[1], normal[2]) - n).norm(), 0, 1e-15);
  }
  EXPECT_TRUE(outward == 0 || inward == 0) << outward << " outward, " << inward << " inward";
}

}  // namespace corvane::testing
