/*
 * Computes each vertex's angle deficit and, in the same pass, gathers the area-weighted mean it
 * prints and the extremes behind gaussKMax.
 */
#include "mesh/gauss_curvature.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "mesh/sheet_mesh.h"
#include "numerics/console.h"

namespace corvane {

void updateGaussCurvature(CSheetMesh& mesh) {
  double smallest = 1e20, largest = -1e20, area = 0, weighted = 0;
  for (auto v : mesh.vertices()) {
    double deficit = 0;
    if (!mesh.is_boundary(v)) {
      const auto& p = mesh.point(v);
      double sum = 0;
      // Each outgoing halfedge and its next span one face corner at v; six equilateral corners sum
      // to 2 pi, a deficit of 0.
      for (auto h : mesh.voh_range(v)) {
        // A zero-length edge stays a zero vector, so its corner counts as pi/2 instead of NaN.
        const auto a = (mesh.point(mesh.to_vertex_handle(h)) - p).normalize_cond();
        const auto b = (mesh.point(mesh.to_vertex_handle(mesh.next_halfedge_handle(h))) - p).normalize_cond();
        sum += std::acos(std::clamp(OpenMesh::dot(a, b), -1.0, 1.0));
      }
      deficit = 2 * std::numbers::pi - sum;
    }
    weighted += mesh.vertexArea(v) * std::abs(deficit);
    area += mesh.vertexArea(v);
    mesh.gaussCurvature(v) = deficit;
    largest = std::max(largest, deficit);
    smallest = std::min(smallest, deficit);
  }
  console().chatterf("Average Gauss K = %g\n", area > 0 ? weighted / area : 0.0);
  // Deficits are signed, so both extremes matter: 0.2 and -0.5 give 0.5.
  mesh.gaussKMax = mesh.n_vertices() > 0 ? std::max(std::abs(largest), std::abs(smallest)) : 0.0;
}

}  // namespace corvane
