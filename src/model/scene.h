#pragma once
// The design model: parallel per-patch lists (a patch is an index into them), the selection,
// the working graph of the patch last (re)built, and the sewing state of the selected patch.

#include <memory>
#include <utility>
#include <vector>

#include "fold/sheet_patch.h"
#include "mesh/base_grid.h"
#include "mesh/sheet_mesh.h"
#include "model/fold_stroke.h"
#include "model/sewing_state.h"
#include "numerics/types.h"

namespace corvane {

using IndexPair = std::pair<int, int>;

struct Scene {
  // Per patch: loop 0 is the outer boundary (first point not repeated), further loops are holes
  // (kept closed: last point repeats the first).
  std::vector<std::vector<Polyline>> outlines;
  std::vector<std::vector<FoldStroke>> folds;
  std::vector<std::vector<Polyline>> sewingArcs;

  // Working planar graph of the patch last (re)built.
  Polyline graphNodes;
  std::vector<IndexPair> borderEdges;
  std::vector<Polyline> borderCurves;
  std::vector<IndexPair> foldEdges;
  Polyline holeSeeds;
  std::vector<int> nodeMarkers;
  std::vector<std::vector<int>> borderCurveMarkers;
  std::vector<std::vector<int>> foldCurveMarkers;
  int graphPatch = -1;  // the patch the working graph was last built for

  std::vector<std::unique_ptr<CSheetMesh>> meshes;
  std::vector<std::unique_ptr<SheetPatch>> sheetPatches;
  std::vector<std::unique_ptr<BaseGrid>> baseGeometries;

  double reso = 0;  // target edge length of the next triangulation
  int selectedPatch = -1;
  std::vector<int> selectedFolds;
  std::unique_ptr<SewingState> sewing;
  std::vector<int> borderIndex;

  int snapStart = -1, snapStartSeg = -1, snapEnd = -1, snapEndSeg = -1;
  int editIndex = -1, editPoint = -1, editKind = -1;
  Vec2 editPos = Vec2::Zero();
  Polyline editPolyline;
  Polyline editPreview;
  std::vector<Vec2> editDetails;

  int patchCount() const { return static_cast<int>(outlines.size()); }
};

// Deletes every patch (meshes, sheet patches, base geometry, outlines, folds, arcs) and the
// sewing state, and deselects. Also drops the fold selection and the snap and edit indices,
// which index the patch lists and must never outlive them.
void clearScene(Scene& scene);

// The sheet mesh of the selected patch, or null when no patch (or no mesh) is selected.
CSheetMesh* selectedMesh(Scene& scene);
const CSheetMesh* selectedMesh(const Scene& scene);

// Resets the fold selection and every snap and edit index to "none".
void resetSceneSelection(Scene& scene);

}  // namespace corvane
