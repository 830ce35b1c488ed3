// Point location in the uv plane and the centre vertex.

#include "mesh/sheet_mesh.h"
#include "mesh/uv_face_index.h"
#include "numerics/console.h"

namespace corvane {

const UvFaceIndex& CSheetMesh::uvIndex() const {
  // Built on first use and kept. Only a missing index or a different face count triggers a
  // rebuild, so code that changes uv at an equal count has to drop the index itself.
  if (!uvIndex_.index || uvIndex_.index->faceCount() != n_faces()) {
    std::vector<std::array<Vec2, 3>> triangles(n_faces());
    std::vector<Vec2> centers(n_faces());
    for (OpenMesh::FaceHandle f : faces()) {
      triangles[f.idx()] = uvTriangle(f);
      centers[f.idx()] = property(faceCenter2d_, f);
    }
    uvIndex_.index = std::make_unique<UvFaceIndex>(std::move(triangles), std::move(centers));
  }
  return *uvIndex_.index;
}

// Corner 0 is the end of the face's own halfedge, and the others follow along next. locateFace()
// returns its weights in this order, and setCenter() walks the same way to match them to vertices.
std::array<Vec2, 3> CSheetMesh::uvTriangle(OpenMesh::FaceHandle f) const {
  std::array<Vec2, 3> corners;
  OpenMesh::HalfedgeHandle h = halfedge_handle(f);
  for (int corner = 0; corner < 3; ++corner, h = next_halfedge_handle(h))
    corners[corner] = property(uv_, to_vertex_handle(h));
  return corners;
}

// On -1 the weights are left untouched. With allowNearest, a point outside the layout is expressed
// in the face with the nearest centre, so some weights can be negative.
int CSheetMesh::locateFace(const Vec2& point, double weights[3], bool allowNearest) const {
  const UvFaceIndex& index = uvIndex();
  int face = index.containing(point);
  if (face < 0 && allowNearest) face = index.nearestCenter(point);
  if (face < 0) return -1;
  const auto& t = index.triangle(face);
  const auto w = barycentricWeights(point, t[0], t[1], t[2]);
  for (int i = 0; i < 3; ++i) weights[i] = w[i];
  return face;
}

// Averages the uv of all vertices, locates the face there or the nearest one, and takes its corner
// with the largest weight.
void CSheetMesh::setCenter() {
  if (n_vertices() == 0) {
    centerVertex = -1;
    return;
  }
  Vec2 center = Vec2::Zero();
  for (OpenMesh::VertexHandle v : vertices()) center += property(uv_, v);
  center /= static_cast<double>(n_vertices());
  double w[3];
  const int face = locateFace(center, w, true);
  if (face < 0) {
    console().out("set center failed\n");
    // Without a face to choose from, the middle vertex index stands in, which is valid because the
    // mesh has vertices here.
    centerVertex = static_cast<int>(n_vertices() / 2);
    return;
  }
  const OpenMesh::HalfedgeHandle h = halfedge_handle(face_handle(face));
  const OpenMesh::HalfedgeHandle h1 = next_halfedge_handle(h);
  const OpenMesh::HalfedgeHandle h2 = next_halfedge_handle(h1);
  // The third corner wins unless one of the tests below replaces it. Weights 0.4, 0.4, 0.2 fail
  // the first strict test and pass the second, so the tie goes to the second corner.
  OpenMesh::VertexHandle chosen = to_vertex_handle(h2);
  if (w[0] > w[1] && w[0] > w[2])
    chosen = to_vertex_handle(h);
  else if (w[1] > w[2])
    chosen = to_vertex_handle(h1);
  centerVertex = chosen.idx();
}

}  // namespace corvane
