#include "scene/base_grid_commands.h"

#include <memory>

#include "mesh/base_grid_file.h"
#include "mesh/base_grid_sample.h"
#include "mesh/base_relaxer.h"
#include "mesh/sheet_mesh.h"
#include "numerics/console.h"
#include "scene/workbench.h"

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

}  // namespace

bool createBaseGrid(const std::string& path) { return writeBaseGridFile(cylinderSampleGrid(), path); }

bool loadRelaxGridize(Workbench& workbench, const std::string& objPath) {
  workbench.auxMesh = std::make_unique<CSheetMesh>();
  CSheetMesh& mesh = *workbench.auxMesh;
  if (!mesh.loadMeshFile(objPath)) {
    workbench.auxMesh.reset();
    return false;
  }
  setUpLoadedModel(mesh);
  BaseRelaxer(&mesh).relax(workbench.sheetParams);
  BaseGrid grid;
  if (!gridizeSheet(mesh, kGridRows, kGridColumns, grid)) {
    console().errf("%s has no faces to grid\n", objPath.c_str());
    return false;
  }
  return writeBaseGridFile(grid, objPath + ".base");
}

}  // namespace corvane
