#pragma once
// The per-patch mesh file: a line-oriented OBJ subset ("v", "vt" bound to vertices by order, "f").

#include <string>

namespace corvane {

class CSheetMesh;

// What a read met besides the vertices and faces it added.
struct MeshFileCounts {
  int faceRecords = 0;   // "f" lines with at least one corner
  int corners = 0;       // corners of those lines
  int skippedFaces = 0;  // fewer than three corners, or a vertex repeated: not added
  int refusedFaces = 0;  // refused by the mesh kernel (they would break the manifold)
};

// Reads the file at `path` into `mesh` (appending) and reports as CSheetMesh::loadMeshFile does;
// `counts`, when given, receives the counts above.
bool readSheetMeshFile(CSheetMesh& mesh, const std::string& path, MeshFileCounts* counts = nullptr);

}  // namespace corvane
