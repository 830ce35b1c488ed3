// Sewing arcs between picked vertices, and clearing every kind of sewing.

#include "fold/deformation.h"
#include "mesh/sheet_mesh.h"
#include "model/scene.h"
#include "model/sketch_selection.h"
#include "numerics/console.h"
#include "params/sheet_params.h"
#include "sewing/sewing.h"

namespace corvane {

bool addSewingArc(const std::vector<int>& pickedVertices, Scene& scene, const SheetParams& params) {
  const int patch = scene.selectedPatch;
  if (!requireSelectedPatch(scene) || patch >= static_cast<int>(scene.sewingArcs.size())) return false;
  CSheetMesh& mesh = *scene.meshes[patch];
  // Every index is checked before the first change, so one bad pick leaves the arcs, sew pairs and
  // sew groups as they were.
  for (int vertex : pickedVertices)
    if (vertex < 0 || vertex >= static_cast<int>(mesh.n_vertices())) {
      console().errf("vertex %d is not a vertex of the selected patch\n", vertex);
      return false;
    }

  Polyline arc;
  for (int vertex : pickedVertices) arc.push_back(mesh.uv(OpenMesh::VertexHandle(vertex)));
  scene.sewingArcs[patch].push_back(arc);
  // The sheet patch may be absent; the mesh still records the pairs then.
  SheetPatch* sheet = patch < static_cast<int>(scene.sheetPatches.size()) ? scene.sheetPatches[patch].get() : nullptr;
  // Picks 4, 9, 2 give the pairs (4, 9) and (9, 2). A single pick adds a one-point arc and no
  // pair.
  for (size_t i = 1; i < pickedVertices.size(); ++i) {
    mesh.sewPairs.push_back({pickedVertices[i - 1], pickedVertices[i], params.SewMode});
    if (sheet) sheet->sewGroups.push_back({{pickedVertices[i - 1], pickedVertices[i]}, params.SewMode});
  }
  return true;
}

void clearSewing(Scene& scene, const SheetParams& params) {
  const int patch = scene.selectedPatch;
  if (patch < 0) return;
  // Leaves one empty list per mesh, which also restores the length that addSewingArc checks the
  // patch index against.
  scene.sewingArcs.assign(scene.meshes.size(), {});
  if (patch < static_cast<int>(scene.meshes.size())) scene.meshes[patch]->sewPairs.clear();
  scene.sewing.reset();
  if (patch < static_cast<int>(scene.sheetPatches.size()) && scene.sheetPatches[patch]) {
    SheetPatch& sheet = *scene.sheetPatches[patch];
    // The groups go before the deformation so that it runs on a sheet without them.
    sheet.sewGroups.clear();
    deformPatch(sheet, params, true);
  }
}

}  // namespace corvane
