/*
 * Sorts the faces of a mesh into untextured, zero-area and usable ones. A first pass over the
 * faces finds the box of the finite textured uv, whose diagonal sets the area threshold, and a
 * second pass classifies each face against it.
 */
#include "mesh/uv_layout_check.h"

#include <cmath>

#include "mesh/sheet_mesh.h"

namespace corvane {

namespace {

// A vertex beyond the end of the list counts as untextured.
bool isTextured(const std::vector<char>& textured, OpenMesh::VertexHandle v) {
  return static_cast<size_t>(v.idx()) < textured.size() && textured[v.idx()];
}

}  // namespace

UvLayoutCheck checkUvLayout(const CSheetMesh& mesh, const std::vector<char>& textured) {
  UvLayoutCheck check;
  check.faces = static_cast<int>(mesh.n_faces());
  check.usable.assign(mesh.n_faces(), 0);
  for (OpenMesh::VertexHandle v : mesh.vertices())
    if (isTextured(textured, v)) {
      ++check.textured;
      check.nonFiniteUv += !mesh.uv(v).allFinite();
    }
  Vec2 low = Vec2::Constant(INFINITY), high = -low;
  for (OpenMesh::FaceHandle f : mesh.faces())
    for (OpenMesh::VertexHandle v : mesh.fv_range(f))
      if (isTextured(textured, v) && mesh.uv(v).allFinite()) {
        low = low.cwiseMin(mesh.uv(v));
        high = high.cwiseMax(mesh.uv(v));
      }
  // Without a finite textured corner, low stays above high and the threshold is 0. A 3 by 4 box
  // has squared diagonal 25, giving 2.5e-9.
  const double zero = low.x() <= high.x() ? kZeroUvAreaFraction * (high - low).squaredNorm() : 0;
  for (OpenMesh::FaceHandle f : mesh.faces()) {
    Vec2 corner[3];
    int n = 0;
    bool allTextured = true;
    for (OpenMesh::VertexHandle v : mesh.fv_range(f)) {
      allTextured = allTextured && isTextured(textured, v);
      if (n < 3) corner[n++] = mesh.uv(v);
    }
    // Tested before the area, so a face enters only one of the two counts and usableCount() can
    // subtract both.
    if (!allTextured) {
      ++check.untextured;
      continue;
    }
    const Vec2 e1 = corner[1] - corner[0], e2 = corner[2] - corner[0];
    const double area = 0.5 * std::abs(e1.x() * e2.y() - e1.y() * e2.x());
    // A NaN area fails the comparison and an infinite one fails isfinite, so both land in
    // zeroArea.
    if (n == 3 && area > zero && std::isfinite(area))
      check.usable[f.idx()] = 1;
    else
      ++check.zeroArea;
  }
  return check;
}

}  // namespace corvane
