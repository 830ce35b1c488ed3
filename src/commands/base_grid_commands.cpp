#include "commands/base_grid_commands.h"

#include <cmath>
#include <memory>

#include "mesh/base_grid_file.h"
#include "mesh/base_grid_sample.h"
#include "mesh/base_relaxer.h"
#include "mesh/sheet_mesh.h"
#include "mesh/sheet_mesh_file.h"
#include "mesh/uv_layout_check.h"
#include "model/workbench.h"
#include "numerics/console.h"
#include "numerics/text_input.h"

namespace corvane {

namespace {

constexpr int kGridRows = 31;
constexpr int kGridColumns = 51;

// The set-up a loaded model needs before it can be relaxed: flat layout as its base, lengths,
// box, centres, sectors, normals, cotangent weights and centre vertex.
void setUpLoadedModel(CSheetMesh& mesh) {
  mesh.uvToBase();
  mesh.updateMeanEdgeLength();
  mesh.updateBoundingBox();
  mesh.updateFaceCenters();
  mesh.buildSectors();
  mesh.update_normals();
  mesh.updateSplitNormals();
  mesh.updateCotWeights();
  mesh.setCenter();
}

// "N of M faces have <what>", or "" when N is 0.
std::string facesWith(int n, int of, const char* what) {
  if (n == 0) return "";
  return std::to_string(n) + " of " + std::to_string(of) + (n == 1 ? " face has " : " faces have ") + what;
}

// Whether the model's "vt" layout leaves faces to grid from; prints why not (error) or which faces
// are left out (note).
bool usableLayout(const UvLayoutCheck& layout, const MeshFileCounts& counts, const std::string& path) {
  if (counts.textureLines == 0) {
    console().errf("%s: no texture coordinates\n", path.c_str());
    return false;
  }
  if (layout.nonFiniteUv > 0) {
    console().errf("%s: %d of %d texture coordinates are not finite\n", path.c_str(), layout.nonFiniteUv,
                   layout.textured);
    return false;
  }
  std::string reasons = facesWith(layout.untextured, layout.faces, "corners without texture coordinates");
  const std::string flat = facesWith(layout.zeroArea, layout.faces, "zero texture area");
  if (!reasons.empty() && !flat.empty()) reasons += "; ";
  reasons += flat;
  if (layout.usableCount() == 0) {
    console().errf("%s: %s\n", path.c_str(), reasons.c_str());
    return false;
  }
  if (!reasons.empty()) console().outf("%s: %s: left out of the grid\n", path.c_str(), reasons.c_str());
  return true;
}

// Number of vertices whose point is not finite.
int nonFinitePoints(const CSheetMesh& mesh) {
  int count = 0;
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    const auto& p = mesh.point(v);
    count += !(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
  }
  return count;
}

// Number of grid points the base-grid reader would refuse. Samples beyond the faces extend them,
// so a model within ±1e15 can still give points beyond.
int unusableGridPoints(const BaseGrid& grid) {
  int count = 0;
  for (const auto& row : grid)
    for (const Vec3& p : row) count += !isUsableGridPoint(p);
  return count;
}

// Reads the OBJ at `objPath` into the empty `mesh`, relaxes it and writes its grid beside it; false,
// with the reason printed, when any step fails.
bool relaxAndGridize(CSheetMesh& mesh, const std::string& objPath, const SheetParams& params) {
  MeshFileCounts counts;
  if (!readSheetMeshFile(mesh, objPath, &counts)) return false;
  if (mesh.n_faces() == 0) {
    console().errf("%s has no faces to grid\n", objPath.c_str());
    return false;
  }
  const UvLayoutCheck layout = checkUvLayout(mesh, counts.textured);
  if (!usableLayout(layout, counts, objPath)) return false;
  setUpLoadedModel(mesh);
  BaseRelaxer(&mesh).relax(params);
  if (const int lost = nonFinitePoints(mesh)) {
    console().errf("%s: %d of %zu vertices are not finite after the relaxation\n", objPath.c_str(), lost,
                   mesh.n_vertices());
    return false;
  }
  BaseGrid grid;
  if (!gridizeSheet(mesh, kGridRows, kGridColumns, grid, layout.usable)) {
    console().errf("%s: the grid cannot be sampled from its faces\n", objPath.c_str());
    return false;
  }
  if (const int unusable = unusableGridPoints(grid)) {
    console().errf("%s: %d of %d grid points would not read back: %s\n", objPath.c_str(), unusable,
                   kGridRows * kGridColumns, unusableCoordinateWords());
    return false;
  }
  return writeBaseGridFile(grid, objPath + ".base");
}

}  // namespace

bool createBaseGrid(const std::string& path) { return writeBaseGridFile(cylinderSampleGrid(), path); }

bool loadRelaxGridize(Workbench& workbench, const std::string& objPath) {
  auto mesh = std::make_unique<CSheetMesh>();
  if (!relaxAndGridize(*mesh, objPath, workbench.sheetParams)) return false;
  workbench.auxMesh = std::move(mesh);
  return true;
}

}  // namespace corvane
