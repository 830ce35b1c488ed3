// Bilinear placement of a sheet on its base grid.

#include <algorithm>
#include <cmath>

#include "mesh/apply_base.h"
#include "mesh/sheet_mesh.h"

namespace corvane {

namespace {

// Cell index of coordinate `x` on an axis of `count` samples spaced `step` from `origin`, kept
// inside the grid for points outside the box (they extrapolate from the border cell).
int cellIndex(double x, double origin, double step, size_t count) {
  const double cell = std::floor((x - origin) / step);
  if (!(cell > 0)) return 0;  // also NaN
  return static_cast<int>(std::min(cell, static_cast<double>(count - 1)));
}

}  // namespace

void placeOnBaseGrid(CSheetMesh& mesh) {
  const BaseGrid& grid = *mesh.baseGrid;
  const size_t rows = grid.size(), columns = grid[0].size();
  const double du = (mesh.bboxMax.x() - mesh.bboxMin.x()) / static_cast<double>(rows - 1);
  const double dv = (mesh.bboxMax.y() - mesh.bboxMin.y()) / static_cast<double>(columns - 1);
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    const Vec2& uv = mesh.uv(v);
    const int i = cellIndex(uv.x(), mesh.bboxMin.x(), du, rows);
    const int j = cellIndex(uv.y(), mesh.bboxMin.y(), dv, columns);
    const double s = (uv.x() - i * du - mesh.bboxMin.x()) / du;
    const double t = (uv.y() - j * dv - mesh.bboxMin.y()) / dv;
    // The last row and column repeat themselves.
    const size_t i1 = i + 1 < static_cast<int>(rows) ? i + 1 : i;
    const size_t j1 = j + 1 < static_cast<int>(columns) ? j + 1 : j;
    const Vec3 p = (1 - t) * ((1 - s) * grid[i][j] + s * grid[i1][j]) + t * ((1 - s) * grid[i][j1] + s * grid[i1][j1]);
    mesh.basePos(v) = p;
    mesh.set_point(v, CSheetMesh::Point(p.x(), p.y(), p.z()));
  }
}

}  // namespace corvane
