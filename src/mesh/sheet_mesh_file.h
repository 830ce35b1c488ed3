#pragma once
// The per-patch mesh file: a line-oriented OBJ subset ("v", "vt" bound to vertices by order, "f";
// polygons are split into triangles).

#include <string>
#include <vector>

namespace corvane {

class CSheetMesh;

// What a read met besides the vertices and faces it added.
struct MeshFileCounts {
  int faceRecords = 0;         // "f" lines with at least one corner
  int corners = 0;             // corners of those lines
  int skippedFaces = 0;        // fewer than three corners, or a vertex repeated: not added
  int triangles = 0;           // triangles the other lines were split into (corners - 2 each)
  int refusedTriangles = 0;    // of those, refused by the kernel (they would break the manifold)
  int textureLines = 0;        // "vt" lines
  std::vector<char> textured;  // per vertex: 1 when a "vt" line reached it
};

// Reads the file at `path` into `mesh` (appending) and reports as CSheetMesh::loadMeshFile does;
// `counts`, when given, receives the counts above. A face line of n corners becomes the n - 2
// triangles of a fan from its first corner (a convex polygon is split exactly).
bool readSheetMeshFile(CSheetMesh& mesh, const std::string& path, MeshFileCounts* counts = nullptr);

}  // namespace corvane
