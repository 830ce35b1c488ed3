// The FOLD importer ("ImportFOLD"): the input is a FOLD file, imported into a fresh workbench as
// the command runs it (one design edit). A refused file leaves the design and its history as they
// were; an accepted one adds patches whose sheets are finite, whose fold strokes stay inside their
// patch, with angles within half a turn and widths within [0, 1], as one undo step. Patterns whose
// meshing is legitimate but heavy (planned as the importer plans it) are skipped.

#include <cmath>
#include <numbers>
#include <vector>

#include "commands/command_table.h"
#include "foldformat/crease_mesh_plan.h"
#include "foldformat/crease_pattern.h"
#include "foldformat/fold_document.h"
#include "fuzz_support.h"
#include "mesh/sheet_mesh.h"
#include "model/design_snapshot.h"
#include "model/scene.h"
#include "model/workbench.h"
#include "numerics/polyline_ops.h"

namespace {

using namespace corvane;

// The most triangles an input may mesh into, in all its patches: a few small patches, so that one
// input takes milliseconds. The importer meshes a patch at a 30th of its size at the coarsest
// (about 1,300 triangles for a square).
constexpr double kMostFuzzTriangles = 6000;

// A "mesh reso" coarser than any pattern: each patch is meshed at its coarsest unless its folds end
// close together, whatever its scale.
constexpr double kCoarseMeshReso = 1e15;

// Whether the import of the file at `path` meshes little, or is refused before any meshing.
bool importWorkBounded(const std::string& path, const Workbench& workbench) {
  FoldDocument document;
  std::vector<CreasePatch> patches;
  std::string problem;
  CreaseMeshPlan plan;
  if (!readFoldDocument(path, document) ||
      !creasePatches(document, workbench.sheetParams.creaseFoldRatio, patches, problem) ||
      !planCreaseMeshes(patches, workbench.sheetParams.meshReso, plan, problem))
    return true;
  return plan.triangles <= kMostFuzzTriangles;
}

void requireSameLength(size_t count, size_t patches, const char* what) { fuzz::require(count == patches, what); }

void requireImportedPatch(const Scene& scene, int p) {
  const std::vector<Polyline>& loops = scene.outlines[p];
  fuzz::require(!loops.empty() && loops[0].size() >= 3, "an imported patch has an outline");
  for (const Polyline& loop : loops) fuzz::require(fuzz::usablePoints(loop), "outline points are usable");
  fuzz::require(loopSignedArea(loops[0]) > 0, "an imported outline runs counter-clockwise");
  for (size_t h = 1; h < loops.size(); ++h)
    fuzz::require(loops[h].size() >= 4 && loops[h].front() == loops[h].back(), "an imported hole is kept closed");
  fuzz::require(scene.meshes[p] && scene.sheetPatches[p], "an imported patch has a sheet");
  const CSheetMesh& mesh = *scene.meshes[p];
  fuzz::require(mesh.n_faces() > 0, "an imported sheet has triangles");
  fuzz::require(fuzz::sheetPointsWithin(mesh, INFINITY), "every sheet point of an imported patch is finite");
  for (OpenMesh::VertexHandle v : mesh.vertices())
    fuzz::require(std::isfinite(mesh.uv(v).x()) && std::isfinite(mesh.uv(v).y()),
                  "every flat point of an imported sheet is finite");
  // Resampled fold points lie on the file's creases, which lie on or inside the border.
  const double tolerance = 1e-9 * polylineExtent(loops[0]) + 1e-12;
  for (const FoldStroke& fold : scene.folds[p]) {
    fuzz::require(fold.points.size() >= 2 && fuzz::usablePoints(fold.points), "a fold stroke has usable points");
    fuzz::require(strokeStaysInRegion(fold.points, fold.closed, loops, tolerance),
                  "every fold stroke lies inside its patch");
    fuzz::require(std::abs(fold.angle) <= std::numbers::pi, "every fold angle is within [-180, 180] degrees");
    fuzz::require(fold.width >= 0 && fold.width <= 1, "every fold width is within [0, 1]");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::inputAsFile("pattern.fold", data, size);
  if (path.empty()) return 0;
  Workbench workbench;
  workbench.sheetParams.meshReso = kCoarseMeshReso;
  if (!importWorkBounded(path, workbench)) return 0;
  const Scene& scene = *workbench.scene;
  const DesignSnapshot before = captureDesign(scene, workbench.sheetParams);
  const bool imported = runDesignCommand(workbench, *findCommand("ImportFOLD"), path);
  const size_t patches = scene.outlines.size();
  requireSameLength(scene.folds.size(), patches, "as many fold lists as patches");
  requireSameLength(scene.sewingArcs.size(), patches, "as many sewing-arc lists as patches");
  requireSameLength(scene.meshes.size(), patches, "as many meshes as patches");
  requireSameLength(scene.sheetPatches.size(), patches, "as many sheet patches as patches");
  requireSameLength(scene.baseGeometries.size(), patches, "as many base geometries as patches");
  if (!imported) {
    fuzz::require(patches == 0 && sameDesign(captureDesign(scene, workbench.sheetParams), before),
                  "a refused file leaves the design as it was");
    fuzz::require(scene.selectedPatch == before.selectedPatch, "a refused file leaves the selection");
    fuzz::require(workbench.history.undoCount() == 0 && workbench.history.redoCount() == 0,
                  "a refused file leaves the history as it was");
    return 0;
  }
  fuzz::require(patches > 0, "an accepted file adds patches");
  fuzz::require(scene.selectedPatch == 0, "the first imported patch is selected");
  fuzz::require(workbench.history.undoCount() == 1, "an import is one undo step");
  for (int p = 0; p < scene.patchCount(); ++p) requireImportedPatch(scene, p);
  return 0;
}
