/*
 * Sets up a sheet mesh's storage and keeps its cached uv point-location index in step with the
 * data. Both constructors register the properties first, since every accessor goes through those
 * handles. Adding a vertex or face, or writing a uv, then drops the index, so a later lookup
 * cannot use old triangles.
 */
#include "mesh/sheet_mesh.h"

#include "mesh/uv_face_index.h"
#include "numerics/console.h"
#include "params/sheet_params.h"

namespace corvane {

// Defaulted here because the unique_ptr needs the complete UvFaceIndex, which the header only
// forward-declares.
LazyUvIndex::LazyUvIndex() = default;
LazyUvIndex::~LazyUvIndex() = default;
LazyUvIndex::LazyUvIndex(const LazyUvIndex&) {}
// The target's uv is being replaced too, so its own index must go.
LazyUvIndex& LazyUvIndex::operator=(const LazyUvIndex&) {
  index.reset();
  return *this;
}
void LazyUvIndex::drop() { index.reset(); }

CSheetMesh::CSheetMesh() { addProperties(); }

CSheetMesh::CSheetMesh(const TriangulationResult& triangulation, double reso, const SheetParams& params) : reso(reso) {
  addProperties();
  const int foldVertices = buildFromTriangulation(triangulation);
  buildSectors();
  relaxUv(params);
  setCenter();
  console().chatterf("#.CV =  %d\n", foldVertices);
  // Must follow relaxUv, which sets baseLength through the bounding box. With baseLength 2,
  // patternAniso 0.5 and widthAniso 0, the lengths are 1 and 0, and the latter is raised to 1e-6.
  patternAnisoLength = params.patternAniso * baseLength;
  widthAnisoLength = patternAnisoLength * params.widthAniso;
  if (widthAnisoLength < 1e-6) widthAnisoLength = 1e-6;
}

CSheetMesh::~CSheetMesh() = default;
// baseGrid is copied as a pointer, so both meshes refer to the same grid.
CSheetMesh::CSheetMesh(const CSheetMesh&) = default;
CSheetMesh& CSheetMesh::operator=(const CSheetMesh&) = default;

void CSheetMesh::addProperties() {
  add_property(uv_);
  add_property(foldTangent_);
  add_property(vertexFoldId_);
  add_property(edgeFoldId_);
  add_property(vertexArea_);
  add_property(faceArea_);
  add_property(sqrEdgeLength_);
  add_property(halfedgeCot_);
  add_property(edgeCotWeight_);
  add_property(faceCenter2d_);
  add_property(gaussCurvature_);
  add_property(curvature_);
  add_property(vertexScalar_);
  add_property(basePos_);
  add_property(baseU_);
  add_property(baseV_);
  add_property(baseNormal_);
}

OpenMesh::VertexHandle CSheetMesh::addSheetVertex(const Vec3& point) {
  const OpenMesh::VertexHandle v = add_vertex(Point(point.x(), point.y(), point.z()));
  property(uv_, v).setZero();
  property(foldTangent_, v).setZero();
  property(vertexFoldId_, v) = -1;
  property(basePos_, v).setZero();
  property(baseU_, v).setZero();
  property(baseV_, v).setZero();
  property(baseNormal_, v).setZero();
  dropUvIndex();
  return v;
}

OpenMesh::FaceHandle CSheetMesh::addSheetFace(const std::vector<OpenMesh::VertexHandle>& corners) {
  const OpenMesh::FaceHandle f = add_face(corners);
  // A refused face has an invalid handle, which must not index the property.
  if (f.is_valid()) property(faceCenter2d_, f).setZero();
  dropUvIndex();
  return f;
}

void CSheetMesh::setUv(OpenMesh::VertexHandle v, const Vec2& value) {
  property(uv_, v) = value;
  dropUvIndex();
}

}  // namespace corvane
