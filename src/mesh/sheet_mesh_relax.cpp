// Laplacian relaxation of the rest coordinates after triangulation.

#include "mesh/sheet_mesh.h"
#include "numerics/progress.h"
#include "params/sheet_params.h"

namespace corvane {

void CSheetMesh::relaxUv(const SheetParams& params) {
  std::vector<Vec2> means(n_vertices(), Vec2::Zero());
  for (int sweep = 0; sweep < params.SmoothIter; ++sweep) {
    if (loopCancelled("smoothing", sweep, params.SmoothIter)) break;
    for (OpenMesh::VertexHandle v : vertices()) {
      if (is_boundary(v)) continue;
      Vec2 sum = Vec2::Zero();
      int count = 0;
      for (OpenMesh::VertexHandle w : vv_range(v)) {
        sum += property(uv_, w);
        ++count;
      }
      means[v.idx()] = count > 0 ? Vec2(sum / count) : property(uv_, v);
    }
    // Boundary and fold vertices hold the outline and the fold lines in place.
    for (OpenMesh::VertexHandle v : vertices())
      if (!is_boundary(v) && property(vertexFoldId_, v) == -1) property(uv_, v) = means[v.idx()];
  }
  dropUvIndex();
  updateBoundingBox();
  updateFaceCenters();
  updateCotWeights();
}

}  // namespace corvane
