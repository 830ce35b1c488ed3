// Sampling a sheet's current points on a regular grid over its uv bounding box.

#include "mesh/base_relaxer.h"
#include "mesh/sheet_mesh.h"

namespace corvane {

bool gridizeSheet(const CSheetMesh& mesh, int rows, int columns, BaseGrid& grid) {
  grid.clear();
  if (mesh.n_faces() == 0 || rows < 2 || columns < 2) return false;
  const double du = (mesh.bboxMax.x() - mesh.bboxMin.x()) / (rows - 1);
  const double dv = (mesh.bboxMax.y() - mesh.bboxMin.y()) / (columns - 1);
  grid.assign(rows, std::vector<Vec3>(columns, Vec3::Zero()));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      const Vec2 sample(mesh.bboxMin.x() + i * du, mesh.bboxMin.y() + j * dv);
      double w[3];
      const int face = mesh.locateFace(sample, w, true);
      OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(mesh.face_handle(face));
      Vec3 p = Vec3::Zero();
      for (int corner = 0; corner < 3; ++corner, h = mesh.next_halfedge_handle(h)) {
        const auto& x = mesh.point(mesh.to_vertex_handle(h));
        p += w[corner] * Vec3(x[0], x[1], x[2]);
      }
      grid[i][j] = p;
    }
  return true;
}

}  // namespace corvane
