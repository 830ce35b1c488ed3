// Writing a sheet's base grid file.

#include <string>

#include "mesh/obj_text.h"
#include "mesh/sheet_mesh.h"
#include "numerics/console.h"

namespace corvane {

bool CSheetMesh::saveBaseGrid(std::string path) {
  if (!baseGrid || baseGrid->empty()) return false;
  const size_t columns = (*baseGrid)[0].size();
  for (const auto& row : *baseGrid)
    if (row.size() < columns) return false;
  std::string text = std::to_string(baseGrid->size()) + " " + std::to_string(columns) + "\n";
  for (const auto& row : *baseGrid)
    for (size_t j = 0; j < columns; ++j) {
      appendNumber(text, row[j].x());
      text += ' ';
      appendNumber(text, row[j].y());
      text += ' ';
      appendNumber(text, row[j].z());
      text += '\n';
    }
  if (!writeTextFile(path, text)) {
    console().outf("Failed to save file to : %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace corvane
