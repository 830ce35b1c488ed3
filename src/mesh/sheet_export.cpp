/*
 * Gathers all meshes' lines in one text, in three passes over the list, and saves it at the end.
 */
#include "mesh/obj_text.h"
#include "mesh/sheet_mesh.h"
#include "numerics/number_text.h"

namespace corvane {

bool exportSheetsToObj(const std::vector<const CSheetMesh*>& meshes, const std::string& path) {
  NumberText text;
  for (const CSheetMesh* mesh : meshes)
    if (mesh) appendVertexLines(*mesh, text);
  for (const CSheetMesh* mesh : meshes)
    if (mesh) appendUvLines(*mesh, text);
  int offset = 0;
  for (const CSheetMesh* mesh : meshes) {
    if (!mesh) continue;
    appendFaceLines(*mesh, offset, false, text);
    // After a mesh of 4 vertices the next one's faces start at index 5.
    offset += static_cast<int>(mesh->n_vertices());
  }
  return saveNumberText(text, path);
}

}  // namespace corvane
