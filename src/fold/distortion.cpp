/*
 * Measures how far each face of the folded sheet departs from its rest triangle in uv. The face
 * values are stored on the patch, then reduced twice: to an area-weighted mean for the whole sheet
 * and to a plain mean per vertex, with the largest vertex value kept beside them.
 */
#include "fold/distortion.h"

#include <Eigen/SVD>
#include <algorithm>
#include <cmath>

#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/console.h"
#include "numerics/vector_ops.h"

namespace corvane {
namespace {

double faceDistortion(const CSheetMesh& mesh, OpenMesh::FaceHandle f) {
  Vec3 P[3];
  Vec2 uv[3];
  int k = 0;
  for (auto v : mesh.fv_range(f)) {
    if (k == 3) break;
    P[k] = toVec3(mesh.point(v));
    uv[k] = mesh.uv(v);
    ++k;
  }
  if (k < 3) return 0;
  const Vec3 centroid = (P[0] + P[1] + P[2]) / 3;
  const Vec3 u = normalizedOrZero(Vec3(P[0] - centroid));
  const Vec3 normal = normalizedOrZero(Vec3((P[1] - P[0]).cross(P[2] - P[0])));
  // u and w are orthonormal axes in the face's plane. Turning them within the plane leaves the
  // singular values unchanged, so the choice of P[0] does not matter.
  const Vec3 w = normal.cross(u);
  Eigen::Matrix2d rest, local;
  for (int c = 0; c < 2; ++c) {
    rest.col(c) = uv[c + 1] - uv[0];
    const Vec3 edge = P[c + 1] - P[0];
    local.col(c) = Vec2(edge.dot(u), edge.dot(w));
  }
  if (std::abs(rest.determinant()) < 1e-300) return 0;  // no rest area: nothing to compare with
  const Eigen::Matrix2d F = local * rest.inverse();
  const Vec2 s = Eigen::JacobiSVD<Eigen::Matrix2d>(F).singularValues();
  // Stretch and compression count alike: singular values 1.1 and 0.9 give 0.01 + 0.01 = 0.02, and
  // a face that only moved or turned gives 0.
  return (s[0] - 1) * (s[0] - 1) + (s[1] - 1) * (s[1] - 1);
}

}  // namespace

double averageDistortion(SheetPatch& patch) {
  if (!patch.mesh) return 0;
  CSheetMesh& mesh = *patch.mesh;
  patch.faceDistortion.assign(mesh.n_faces(), 0.0);
  double weighted = 0, area = 0;
  for (auto f : mesh.faces()) {
    const double d = faceDistortion(mesh, f);
    patch.faceDistortion[f.idx()] = d;
    weighted += mesh.faceArea(f) * d;
    area += mesh.faceArea(f);
  }
  const double average = area > 0 ? weighted / area : 0;
  // Restarts the maximum below any mean of these non-negative values, so a larger one from an
  // earlier call cannot survive.
  mesh.vertexScalarMax = -1e20;
  for (auto v : mesh.vertices()) {
    double sum = 0;
    int faces = 0;
    for (auto f : mesh.vf_range(v)) {
      sum += patch.faceDistortion[f.idx()];
      ++faces;
    }
    mesh.vertexScalar(v) = faces > 0 ? sum / faces : 0;
    mesh.vertexScalarMax = std::max(mesh.vertexScalarMax, mesh.vertexScalar(v));
  }
  console().chatterf("average distort = %g\n", average);
  return average;
}

}  // namespace corvane
