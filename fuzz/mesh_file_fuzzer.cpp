// The per-patch mesh file reader (readSheetMeshFile, behind CSheetMesh::loadMeshFile): the input
// is an OBJ file.

#include "fuzz_support.h"
#include "mesh/sheet_mesh.h"
#include "mesh/sheet_mesh_file.h"
#include "numerics/text_input.h"

// Runs the reader on one file and, when the file is accepted, checks the reported counts against
// the mesh that was filled; a refused file ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  const std::string path = fuzz::inputAsFile("patch.obj", data, size);
  if (path.empty()) return 0;
  CSheetMesh mesh;
  MeshFileCounts counts;
  if (!readSheetMeshFile(mesh, path, &counts)) return 0;
  fuzz::require(counts.textured.size() == mesh.n_vertices(), "one texture mark per vertex");
  fuzz::require(counts.triangles >= counts.refusedTriangles && counts.faceRecords >= counts.skippedFaces,
                "counts of refused and skipped faces stay within their totals");
  // With 5 triangles counted and 2 of them refused, the mesh must hold exactly 3 faces.
  fuzz::require(static_cast<int>(mesh.n_faces()) == counts.triangles - counts.refusedTriangles,
                "every triangle not refused is a face");
  fuzz::require(fuzz::sheetPointsWithin(mesh, kLargestCoordinate), "every vertex read is usable");
  return 0;
}
