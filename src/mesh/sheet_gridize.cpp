// Sampling a sheet's current points on a regular grid over its uv bounding box.

#include "mesh/base_relaxer.h"
#include "mesh/sheet_mesh.h"
#include "mesh/uv_face_index.h"

namespace corvane {

bool gridizeSheet(const CSheetMesh& mesh, int rows, int columns, BaseGrid& grid, const std::vector<char>& usableFaces) {
  grid.clear();
  if (rows < 2 || columns < 2) return false;
  // Only the faces sampling may use take part, so a sample never lands in a flat uv triangle.
  std::vector<OpenMesh::FaceHandle> used;
  std::vector<std::array<Vec2, 3>> triangles;
  std::vector<Vec2> centers;
  for (OpenMesh::FaceHandle f : mesh.faces()) {
    if (!usableFaces.empty() && !(static_cast<size_t>(f.idx()) < usableFaces.size() && usableFaces[f.idx()])) continue;
    used.push_back(f);
    triangles.push_back(mesh.uvTriangle(f));
    centers.push_back(mesh.faceCenter2d(f));
  }
  if (used.empty()) return false;
  const UvFaceIndex index(std::move(triangles), std::move(centers));
  const double du = (mesh.bboxMax.x() - mesh.bboxMin.x()) / (rows - 1);
  const double dv = (mesh.bboxMax.y() - mesh.bboxMin.y()) / (columns - 1);
  grid.assign(rows, std::vector<Vec3>(columns, Vec3::Zero()));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      const Vec2 sample(mesh.bboxMin.x() + i * du, mesh.bboxMin.y() + j * dv);
      int k = index.containing(sample);
      if (k < 0) k = index.nearestCenter(sample);
      if (k < 0) {  // a sample that is not finite
        grid.clear();
        return false;
      }
      const auto& t = index.triangle(k);
      const auto w = barycentricWeights(sample, t[0], t[1], t[2]);
      OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(used[k]);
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
