// Geometric set-up of a sheet mesh: uv bounding box, face centres, areas, cotangent weights, mean
// edge length, and the resets between the flat, base and folded states.

#include <algorithm>
#include <cmath>

#include "mesh/sheet_mesh.h"

namespace corvane {

// Takes the box from the uv layout, not from the vertex positions, and derives uvScale and
// baseLength from it. An empty mesh gets a zero box and zero baseLength but keeps its uvScale.
void CSheetMesh::updateBoundingBox() {
  if (n_vertices() == 0) {
    bboxMin.setZero();
    bboxMax.setZero();
    baseLength = 0;
    return;
  }
  // z starts at 0 on both sides because uv has no z. Its extent is therefore 0, and the loop below
  // widens it around 0: a 10 by 4 layout ends with z from -1 to 1.
  Vec3 lo(INFINITY, INFINITY, 0), hi(-INFINITY, -INFINITY, 0);
  for (OpenMesh::VertexHandle v : vertices()) {
    const Vec2& p = property(uv_, v);
    lo.head<2>() = lo.head<2>().cwiseMin(p);
    hi.head<2>() = hi.head<2>().cwiseMax(p);
  }
  // Axes thinner than 1 % of the largest extent are widened to a fifth of it (z always is).
  const Vec3 center = 0.5 * (lo + hi);
  // Measured before any axis is widened, so each axis is compared with the same extent. If all uv
  // coincide it is 0, the strict comparison below fails, and the box stays a point.
  const double largest = (hi - lo).maxCoeff();
  for (int axis = 0; axis < 3; ++axis) {
    if (hi[axis] - lo[axis] < 0.01 * largest) {
      lo[axis] = center[axis] - largest / 10;
      hi[axis] = center[axis] + largest / 10;
    }
  }
  bboxMin = lo;
  bboxMax = hi;
  const double planeExtent = std::max(hi.x() - lo.x(), hi.y() - lo.y());
  // A box without extent in the plane leaves uvScale at its previous value instead of dividing by
  // zero.
  if (planeExtent > 0) uvScale = 1 / planeExtent;
  // A twentieth of the plane diagonal, after widening: a 30 by 40 layout has diagonal 50 and gives
  // 2.5.
  baseLength = 0.05 * (hi - lo).head<2>().norm();
}

void CSheetMesh::updateFaceCenters() {
  for (OpenMesh::FaceHandle f : faces()) {
    Vec2 sum = Vec2::Zero();
    OpenMesh::HalfedgeHandle h = halfedge_handle(f);
    for (int corner = 0; corner < 3; ++corner, h = next_halfedge_handle(h)) sum += property(uv_, to_vertex_handle(h));
    property(faceCenter2d_, f) = sum / 3;
  }
  // The index was built from the old uv and centres, and uvIndex() itself notices only a changed
  // face count, so moved coordinates must drop it here.
  dropUvIndex();
}

// Works on the current vertex positions, not on uv, so it has to run again after the vertices
// move. Each face adds its whole area to its three corners, and the final division by 3 makes the
// vertex areas add up to the mesh area.
void CSheetMesh::updateAreas() {
  for (OpenMesh::EdgeHandle e : edges()) property(sqrEdgeLength_, e) = calc_edge_sqr_length(e);
  for (OpenMesh::VertexHandle v : vertices()) property(vertexArea_, v) = 0;
  for (OpenMesh::FaceHandle f : faces()) {
    const OpenMesh::HalfedgeHandle h = halfedge_handle(f);
    const Vec3 a = toVec3(calc_edge_vector(next_halfedge_handle(h)));
    // The opposite halfedge starts where h ends, as does the next one, so a and b leave the same
    // corner and half their cross product is the face area.
    const Vec3 b = toVec3(calc_edge_vector(opposite_halfedge_handle(h)));
    const double area = 0.5 * a.cross(b).norm();
    property(faceArea_, f) = area;
    for (OpenMesh::VertexHandle v : fv_range(f)) property(vertexArea_, v) += area;
  }
  for (OpenMesh::VertexHandle v : vertices()) property(vertexArea_, v) /= 3;
}

void CSheetMesh::updateCotWeights() {
  // The loop below reads the squared edge lengths and face areas, so they are refreshed first.
  updateAreas();
  for (OpenMesh::EdgeHandle e : edges()) {
    double& weight = property(edgeCotWeight_, e);
    weight = 0;
    for (int side = 0; side < 2; ++side) {
      const OpenMesh::HalfedgeHandle h = halfedge_handle(e, side);
      const OpenMesh::FaceHandle f = face_handle(h);
      // A boundary edge has a face on one side only; its weight is that single term, and the
      // halfedge without a face keeps its stored value.
      if (!f.is_valid()) continue;
      const OpenMesh::HalfedgeHandle next = next_halfedge_handle(h);
      const double a = property(sqrEdgeLength_, edge_handle(next));
      const double c = property(sqrEdgeLength_, edge_handle(next_halfedge_handle(next)));
      // By the law of cosines this is four times the cotangent of the angle opposite e. For a
      // right triangle with legs 1 and area 0.5, a leg gives (2 - 1 + 1) / 0.5 = 4 for its 45
      // degree angle, and the hypotenuse gives (1 - 2 + 1) / 0.5 = 0.
      const double cot = (a - property(sqrEdgeLength_, e) + c) / property(faceArea_, f);
      property(halfedgeCot_, h) = cot;
      weight += cot;
    }
  }
}

void CSheetMesh::updateMeanEdgeLength() {
  if (n_edges() == 0) return;
  double sum = 0;
  for (OpenMesh::EdgeHandle e : edges()) sum += calc_edge_length(e);
  reso = sum / n_edges();
}

// Moves the vertices back to their base positions and clears tangents, fold ids and sewing pairs;
// the connectivity stays as it is.
void CSheetMesh::resetFoldMarks() {
  for (OpenMesh::VertexHandle v : vertices()) {
    property(foldTangent_, v).setZero();
    property(vertexFoldId_, v) = -1;
    const Vec3& base = property(basePos_, v);
    set_point(v, Point(base.x(), base.y(), base.z()));
  }
  for (OpenMesh::EdgeHandle e : edges()) property(edgeFoldId_, e) = -1;
  sewPairs.clear();
}

// Changes only the base positions. The vertices themselves follow when resetFoldMarks() copies the
// base to them.
void CSheetMesh::uvToBase() {
  for (OpenMesh::VertexHandle v : vertices()) {
    const Vec2& p = property(uv_, v);
    property(basePos_, v) = Vec3(p.x(), p.y(), 0);
  }
}

}  // namespace corvane
