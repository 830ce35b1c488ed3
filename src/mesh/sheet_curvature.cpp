#include "mesh/sheet_curvature.h"

#include <vector>

#include "mesh/local_surface_fit.h"
#include "mesh/sheet_mesh.h"

namespace corvane {

namespace {

constexpr int kRings = 2;
constexpr int kMostRings = 4;
constexpr size_t kFewestNeighbours = 12;

Vec3 toVec3(const OpenMesh::Vec3d& p) { return Vec3(p[0], p[1], p[2]); }

}  // namespace

void updatePrincipalCurvatures(CSheetMesh& mesh) {
  const size_t vertexCount = mesh.n_vertices();
  std::vector<Vec3> points(vertexCount);
  Vec3 lo = Vec3::Constant(1e300), hi = Vec3::Constant(-1e300);
  for (auto v : mesh.vertices()) {
    points[v.idx()] = toVec3(mesh.point(v));
    lo = lo.cwiseMin(points[v.idx()]);
    hi = hi.cwiseMax(points[v.idx()]);
  }
  const double radius = vertexCount > 0 ? 0.05 * (hi - lo).norm() : 0;

  // Breadth-first rings; `seen` holds the vertex whose rings last reached each vertex.
  std::vector<int> seen(vertexCount, -1);
  std::vector<int> ring;
  std::vector<Vec3> neighbourhood;
  LocalSurfaceFitter fitter;
  for (auto v : mesh.vertices()) {
    ring.assign(1, v.idx());
    seen[v.idx()] = v.idx();
    size_t ringStart = 0;
    for (int depth = 0; depth < kMostRings && (depth < kRings || ring.size() < kFewestNeighbours); ++depth) {
      const size_t ringEnd = ring.size();
      for (size_t k = ringStart; k < ringEnd; ++k)
        for (auto w : mesh.vv_range(mesh.vertex_handle(ring[k])))
          if (seen[w.idx()] != v.idx()) {
            seen[w.idx()] = v.idx();
            ring.push_back(w.idx());
          }
      if (ring.size() == ringEnd) break;
      ringStart = ringEnd;
    }
    neighbourhood.clear();
    for (int i : ring) neighbourhood.push_back(points[i]);
    fitter.fit(points[v.idx()], neighbourhood, radius, toVec3(mesh.normal(v)));
    mesh.curvature(v) = fitter.principalCurvatures();
  }
}

}  // namespace corvane
