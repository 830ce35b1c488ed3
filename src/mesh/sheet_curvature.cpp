#include "mesh/sheet_curvature.h"

#include <vector>

#include "mesh/local_surface_fit.h"
#include "mesh/sheet_mesh.h"

namespace corvane {

namespace {

// The neighbourhood: the vertices of the first kRings rings that lie within kDiscRadius mean 1-ring
// edge lengths in the flat layout. A disc is symmetric however the triangles are cut, so a crease
// through the vertex bends the fit across the crease and not along a diagonal of the mesh.
constexpr int kRings = 3;
constexpr double kDiscRadius = 2.2;
constexpr size_t kFewestNeighbours = 8;

}  // namespace

void updatePrincipalCurvatures(CSheetMesh& mesh) {
  const int vertexCount = static_cast<int>(mesh.n_vertices());
  std::vector<Vec3> points(vertexCount);
  for (auto v : mesh.vertices()) points[v.idx()] = toVec3(mesh.point(v));

    // Vertices are independent: each thread keeps its own rings and fitter.
#pragma omp parallel
  {
    // Breadth-first rings; `seen` holds the vertex whose rings last reached each vertex.
    std::vector<int> seen(vertexCount, -1);
    std::vector<int> ring;
    std::vector<Vec3> neighbourhood;
    LocalSurfaceFitter fitter;
#pragma omp for schedule(static)
    for (int i = 0; i < vertexCount; ++i) {
      const OpenMesh::VertexHandle v = mesh.vertex_handle(i);
      ring.assign(1, i);
      seen[i] = i;
      size_t ringStart = 0;
      double reach = 0;  // disc radius in uv
      for (int depth = 0; depth < kRings; ++depth) {
        const size_t ringEnd = ring.size();
        for (size_t k = ringStart; k < ringEnd; ++k)
          for (auto w : mesh.vv_range(mesh.vertex_handle(ring[k])))
            if (seen[w.idx()] != i) {
              seen[w.idx()] = i;
              ring.push_back(w.idx());
            }
        if (depth == 0) {
          double sum = 0;
          for (size_t k = 1; k < ring.size(); ++k) sum += (mesh.uv(mesh.vertex_handle(ring[k])) - mesh.uv(v)).norm();
          reach = ring.size() > 1 ? kDiscRadius * sum / static_cast<double>(ring.size() - 1) : 0;
        }
        if (ring.size() == ringEnd) break;
        ringStart = ringEnd;
      }
      neighbourhood.clear();
      for (int j : ring)
        if ((mesh.uv(mesh.vertex_handle(j)) - mesh.uv(v)).norm() <= reach) neighbourhood.push_back(points[j]);
      if (neighbourhood.size() < kFewestNeighbours) {  // a corner or a sliver: take the rings whole
        neighbourhood.clear();
        for (int j : ring) neighbourhood.push_back(points[j]);
      }
      // Unweighted: the disc is already local.
      fitter.fit(points[i], neighbourhood, 0, toVec3(mesh.normal(v)));
      mesh.curvature(v) = fitter.principalCurvatures();
    }
  }
}

}  // namespace corvane
