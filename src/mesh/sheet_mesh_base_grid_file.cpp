// Writing a sheet's base grid file.

#include <string>

#include "mesh/base_grid_file.h"
#include "mesh/sheet_mesh.h"

namespace corvane {

bool CSheetMesh::saveBaseGrid(std::string path) { return baseGrid && writeBaseGridFile(*baseGrid, path); }

}  // namespace corvane
