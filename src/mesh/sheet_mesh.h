#pragma once
// The triangle mesh of one patch. Beside OpenMesh's connectivity and standard attributes it carries
// the flat rest state (`uv`), the fold marks, areas and cotangent weights, the base state (position
// and frame on the patch's base surface) and the sector bookkeeping for split normals at folds.

#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mesh/base_grid.h"
#include "mesh/curvature_record.h"
#include "numerics/types.h"

namespace corvane {

struct SheetParams;
struct TriangulationResult;
class UvFaceIndex;

// A mesh point as an Eigen vector.
inline Vec3 toVec3(const OpenMesh::Vec3d& p) { return Vec3(p[0], p[1], p[2]); }

struct MyTraits : public OpenMesh::DefaultTraits {
  typedef OpenMesh::Vec3d Point;
  typedef OpenMesh::Vec3d Normal;
  typedef OpenMesh::Vec3uc Color;
  VertexAttributes(OpenMesh::Attributes::Normal | OpenMesh::Attributes::Color);
  FaceAttributes(OpenMesh::Attributes::Normal);
};

using SheetKernel = OpenMesh::PolyMesh_ArrayKernelT<MyTraits>;

// The mesh-file operations every model mesh offers; all take the path by value and return true
// on success.
class MeshModel : public SheetKernel {
 public:
  ~MeshModel() override = default;
  virtual bool loadMeshFile(std::string path) = 0;
  virtual bool saveMeshFile(std::string path) = 0;
  virtual bool saveBaseGrid(std::string path) = 0;
};

// Two vertices sewn together inside one sheet; mode as the SewMode choices (0 Free, 1 Same
// Normal, 2 Oppo Normal, 3 Same Frame).
// The sew mode in which two vertices share their position and their whole frame.
inline constexpr int kSameFrameSewMode = 3;

struct SewPair {
  int a = -1;
  int b = -1;
  int mode = 0;  // 0 Free, 1 Same Normal, 2 Oppo Normal, kSameFrameSewMode
  bool operator==(const SewPair&) const = default;
};

// Owns the lazily built uv point-location index. Copies start without an index (it is rebuilt on
// demand), so sheet meshes stay copyable.
class LazyUvIndex {
 public:
  LazyUvIndex();
  ~LazyUvIndex();
  LazyUvIndex(const LazyUvIndex&);
  LazyUvIndex& operator=(const LazyUvIndex&);
  void drop();
  std::unique_ptr<UvFaceIndex> index;
};

class CSheetMesh : public MeshModel {
 public:
  // An empty mesh with every property and the initial member values; `reso` is left for
  // updateMeanEdgeLength after a mesh file has been loaded.
  CSheetMesh();
  // Builds the sheet from a triangulation and runs the whole set-up (sectors, uv relaxation with
  // `params.SmoothIter` sweeps, bounding box, areas, cotangent weights, centre vertex, anisotropy
  // lengths from `params.patternAniso` and `params.widthAniso`) and prints "#.CV =  <n>". `reso` is
  // the scene's resolution (design units). Points no triangle uses are dropped and every index is
  // renumbered; triangles, segments and arc points that refer to dropped or missing points are
  // skipped. Never fails; an empty triangulation gives an empty mesh.
  CSheetMesh(const TriangulationResult& triangulation, double reso, const SheetParams& params);
  ~CSheetMesh() override;
  CSheetMesh(const CSheetMesh&);
  CSheetMesh& operator=(const CSheetMesh&);

  // --- File operations (mesh files: sheet_mesh_file.cpp; base grid: sheet_mesh_base_grid_file.cpp)
  // Appends the vertices, "vt" coordinates and faces of a per-patch OBJ file; resets the fold
  // marks and prints "Load model <path>  vn = <v> fn = <f>". On a file that cannot be opened (its
  // reason on the error stream: "Failed to open file: <path> (No such file or directory)", "<path>
  // is not a regular file") or a bad vertex reference (message "Error! Bad vertex reference in
  // Line<n>" on the error stream) prints "Read mesh <path> failed!" and returns false, keeping what
  // was read before the fault.
  bool loadMeshFile(std::string path) override;
  // Writes "v" lines (current points), "vt" lines (`uv`) and "f a/a b/b c/c" lines. Prints
  // "Failed to save file to : <path>" and returns false when the file cannot be written, and
  // "<path>: not written: ..." when a number is not finite; a failed write never replaces an
  // existing file.
  bool saveMeshFile(std::string path) override;
  // Writes `baseGrid` as a base-grid file ("R C", then R x C points). False, writing nothing, when
  // there is no grid, it has no rows or a row is shorter than row 0; prints "<path>: not written:
  // ..." when a point is not finite and "Failed to save file to : <path>" when the file cannot be
  // written.
  bool saveBaseGrid(std::string path) override;

  // --- Set-up and queries
  // Sector number of every face corner at fold vertices and one sectorNormals slot per sector.
  void buildSectors();
  // `params.SmoothIter` Laplacian sweeps over the uv of interior vertices that lie on no fold, then
  // bounding box, face centres and cotangent weights.
  void relaxUv(const SheetParams& params);
  // Widened bounding box of `uv` into bboxMin/bboxMax, then uvScale and baseLength.
  void updateBoundingBox();
  // faceCenter2d = mean uv of each face's corners.
  void updateFaceCenters();
  // sqrEdgeLength, faceArea and vertexArea from the current points.
  void updateAreas();
  // updateAreas, then halfedgeCot (four times the cotangent of the opposite angle) and
  // edgeCotWeight. Degenerate (zero-area) faces give non-finite weights.
  void updateCotWeights();
  // centerVertex = the corner of largest barycentric weight of the face at the uv centroid (the
  // nearest face standing in); prints "set center failed" and takes vertex n/2 when there is no
  // face; -1 on a mesh without vertices.
  void setCenter();
  // Face whose uv triangle contains `point`: the lowest face index when several do (shared edges).
  // When none does and `allowNearest` is set, the face whose faceCenter2d is nearest (lowest index
  // on ties). Writes the barycentric weights of the point for the corners in circulation order
  // from the face's halfedge (not clamped: outside points give weights outside [0, 1]). Returns the
  // face index, or -1 (weights untouched). The index behind it is built on the first call and
  // dropped whenever `uv`, the face centres or the connectivity change.
  int locateFace(const Vec2& point, double weights[3], bool allowNearest) const;
  // The uv of the face's first three corners in circulation order from its halfedge (the
  // to-vertex of that halfedge first).
  std::array<Vec2, 3> uvTriangle(OpenMesh::FaceHandle f) const;
  // Face normals (OpenMesh), then one normalised normal per fold-vertex sector; entries shorter
  // than 1e-6 become zero.
  void updateSplitNormals();
  // The boundary loop through the lowest-indexed boundary vertex s: `points` gets the uv of the
  // loop (s last dropped, order reversed), `positions` n_vertices entries, -1 except for loop
  // vertices, which hold their walk position (s: the last one, naming no list entry).
  void boundaryLoop(std::vector<Vec2>& points, std::vector<int>& positions) const;
  // reso = mean edge length of the current points (unchanged on a mesh without edges).
  void updateMeanEdgeLength();
  // Forgets every fold and sew mark: foldTangent zero, fold ids -1, points back to basePos,
  // sewPairs empty.
  void resetFoldMarks();
  // basePos = (u, v, 0) for every vertex.
  void uvToBase();

  // Adds a vertex at `point` (uv, tangent and base frame zero, vertexFoldId -1) or a face with
  // its centre zero; use these rather than add_vertex/add_face, whose new Eigen-typed property
  // entries are left uninitialised. The face is refused (invalid handle) when it would break the
  // manifold.
  OpenMesh::VertexHandle addSheetVertex(const Vec3& point);
  OpenMesh::FaceHandle addSheetFace(const std::vector<OpenMesh::VertexHandle>& corners);

  // --- Property accessors, by element handle. `uv` is written only through setUv so that the
  // point-location index can be dropped.
  const Vec2& uv(OpenMesh::VertexHandle v) const { return property(uv_, v); }
  void setUv(OpenMesh::VertexHandle v, const Vec2& value);
  Vec2& foldTangent(OpenMesh::VertexHandle v) { return property(foldTangent_, v); }
  const Vec2& foldTangent(OpenMesh::VertexHandle v) const { return property(foldTangent_, v); }
  int& vertexFoldId(OpenMesh::VertexHandle v) { return property(vertexFoldId_, v); }
  int vertexFoldId(OpenMesh::VertexHandle v) const { return property(vertexFoldId_, v); }
  int& edgeFoldId(OpenMesh::EdgeHandle e) { return property(edgeFoldId_, e); }
  int edgeFoldId(OpenMesh::EdgeHandle e) const { return property(edgeFoldId_, e); }
  double& vertexArea(OpenMesh::VertexHandle v) { return property(vertexArea_, v); }
  double vertexArea(OpenMesh::VertexHandle v) const { return property(vertexArea_, v); }
  double& faceArea(OpenMesh::FaceHandle f) { return property(faceArea_, f); }
  double faceArea(OpenMesh::FaceHandle f) const { return property(faceArea_, f); }
  double& sqrEdgeLength(OpenMesh::EdgeHandle e) { return property(sqrEdgeLength_, e); }
  double sqrEdgeLength(OpenMesh::EdgeHandle e) const { return property(sqrEdgeLength_, e); }
  double& halfedgeCot(OpenMesh::HalfedgeHandle h) { return property(halfedgeCot_, h); }
  double halfedgeCot(OpenMesh::HalfedgeHandle h) const { return property(halfedgeCot_, h); }
  double& edgeCotWeight(OpenMesh::EdgeHandle e) { return property(edgeCotWeight_, e); }
  double edgeCotWeight(OpenMesh::EdgeHandle e) const { return property(edgeCotWeight_, e); }
  const Vec2& faceCenter2d(OpenMesh::FaceHandle f) const { return property(faceCenter2d_, f); }
  double& gaussCurvature(OpenMesh::VertexHandle v) { return property(gaussCurvature_, v); }
  double gaussCurvature(OpenMesh::VertexHandle v) const { return property(gaussCurvature_, v); }
  CCurvature& curvature(OpenMesh::VertexHandle v) { return property(curvature_, v); }
  const CCurvature& curvature(OpenMesh::VertexHandle v) const { return property(curvature_, v); }
  double& vertexScalar(OpenMesh::VertexHandle v) { return property(vertexScalar_, v); }
  double vertexScalar(OpenMesh::VertexHandle v) const { return property(vertexScalar_, v); }
  Vec3& basePos(OpenMesh::VertexHandle v) { return property(basePos_, v); }
  const Vec3& basePos(OpenMesh::VertexHandle v) const { return property(basePos_, v); }
  Vec3& baseU(OpenMesh::VertexHandle v) { return property(baseU_, v); }
  const Vec3& baseU(OpenMesh::VertexHandle v) const { return property(baseU_, v); }
  Vec3& baseV(OpenMesh::VertexHandle v) { return property(baseV_, v); }
  const Vec3& baseV(OpenMesh::VertexHandle v) const { return property(baseV_, v); }
  Vec3& baseNormal(OpenMesh::VertexHandle v) { return property(baseNormal_, v); }
  const Vec3& baseNormal(OpenMesh::VertexHandle v) const { return property(baseNormal_, v); }

  // --- Members
  Vec3 bboxMin = Vec3::Zero();  // widened uv bounding box (z from the widening rule)
  Vec3 bboxMax = Vec3::Zero();
  double uvScale = 1;  // 1 / larger of the widened box's x and y extents
  double texAspectU = 1;
  double texAspectV = 1;
  double reso = 0;                               // edge-length scale of the sheet
  double baseLength = 0;                         // 0.05 x (x, y) diagonal of the widened box
  double patternAnisoLength = 0;                 // "pattern aniso" x baseLength
  double widthAnisoLength = 1e-6;                // patternAnisoLength x "width aniso", at least 1e-6
  double gaussKMax = 0;                          // colour range of the curvature display
  double vertexScalarMax = 0;                    // colour range of vertexScalar
  int centerVertex = -1;                         // vertex nearest the uv centroid
  std::vector<std::vector<Vec3>> sectorNormals;  // per vertex: one normal per sector at fold vertices
  std::vector<std::array<int, 3>> cornerSector;  // per face: sector of each corner at its vertex
  BaseGrid* baseGrid = nullptr;                  // not owning: the scene owns the base geometry
  bool flatBase = true;                          // baseGrid is null or has no rows
  std::vector<double> foldWidthFactors;          // per fold id
  std::vector<std::vector<int>> meshFoldEdges;   // per fold id: its edges, increasing index
  std::map<int, int> seamPartner;                // boundary halfedge -> partner halfedge or -1
  std::vector<SewPair> sewPairs;                 // vertex pairs sewn inside this sheet

 private:
  void addProperties();
  // Vertices, faces, sewing arcs and fold marks from a triangulation; returns the number of fold
  // vertices.
  int buildFromTriangulation(const TriangulationResult& triangulation);
  void dropUvIndex() { uvIndex_.drop(); }
  const UvFaceIndex& uvIndex() const;

  OpenMesh::VPropHandleT<Vec2> uv_;
  OpenMesh::VPropHandleT<Vec2> foldTangent_;
  OpenMesh::VPropHandleT<int> vertexFoldId_;
  OpenMesh::EPropHandleT<int> edgeFoldId_;
  OpenMesh::VPropHandleT<double> vertexArea_;
  OpenMesh::FPropHandleT<double> faceArea_;
  OpenMesh::EPropHandleT<double> sqrEdgeLength_;
  OpenMesh::HPropHandleT<double> halfedgeCot_;
  OpenMesh::EPropHandleT<double> edgeCotWeight_;
  OpenMesh::FPropHandleT<Vec2> faceCenter2d_;
  OpenMesh::VPropHandleT<double> gaussCurvature_;
  OpenMesh::VPropHandleT<CCurvature> curvature_;
  OpenMesh::VPropHandleT<double> vertexScalar_;
  OpenMesh::VPropHandleT<Vec3> basePos_;
  OpenMesh::VPropHandleT<Vec3> baseU_;
  OpenMesh::VPropHandleT<Vec3> baseV_;
  OpenMesh::VPropHandleT<Vec3> baseNormal_;

  mutable LazyUvIndex uvIndex_;
};

// The whole-scene OBJ export ("Export2Obj"): writes every mesh (null entries are skipped) into one
// OBJ file: all "v" lines (current points), then all "vt" lines (`uv`), then the faces, each mesh's
// vertices numbered after those of the meshes before it, so a vertex's texture index equals its
// vertex index. An empty list gives an empty file. Returns false without a message, leaving any
// existing file untouched, when the file cannot be written; with "<path>: not written: ..." when a
// number is not finite. (sheet_export.cpp)
bool exportSheetsToObj(const std::vector<const CSheetMesh*>& meshes, const std::string& path);

// The border vertex of `mesh` whose uv lies nearest `uv`, no farther than `reach`; -1 when none does.
int borderVertexNear(const CSheetMesh& mesh, const Vec2& uv, double reach);

// The same over every vertex, inside or on the border.
int vertexNear(const CSheetMesh& mesh, const Vec2& uv, double reach);

}  // namespace corvane
