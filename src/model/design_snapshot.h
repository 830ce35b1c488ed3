#pragma once
// What a design is, apart from everything computed from it: per patch its outline, folds, sewing
// arcs, resolution, anisotropy and base grid (what a project file holds), the seams of the
// selected patch, the selection and the algorithm parameters. Meshes, fold fields and folded
// shapes are rebuilt from it (history/design_restore.h), which is how undo and recovery work.

#include <string>
#include <vector>

#include "mesh/base_grid.h"
#include "model/fold_stroke.h"
#include "model/sewing_state.h"
#include "numerics/types.h"
#include "params/sheet_params.h"

namespace corvane {

struct Scene;

struct PatchRecord {
  std::vector<Polyline> outline;  // loop 0 the outer boundary, then the holes
  std::vector<FoldStroke> folds;
  std::vector<Polyline> sewingArcs;
  bool hasSheet = false;  // whether the patch had a sheet mesh (the three below are its)
  double reso = 0;
  double patternAnisoLength = 0;
  double widthAnisoLength = 0;
  BaseGrid baseGrid;  // empty: flat
};

struct DesignSnapshot {
  std::vector<PatchRecord> patches;
  double reso = 0;  // the scene's resolution for the next triangulation
  bool hasSewing = false;
  std::vector<Seam> seams;  // of the selected patch's sewing state
  std::vector<double> seamEdgeWeights;
  SheetParams params;
  // Restored with the design, but a change of these alone is no edit.
  int selectedPatch = -1;
  std::vector<int> selectedFolds;
};

DesignSnapshot captureDesign(const Scene& scene, const SheetParams& params);

// Whether the two describe the same design: every record but the selection, every parameter but the
// two pointer-tool switches (pickParam, paramBrush), compared exactly.
bool sameDesign(const DesignSnapshot& a, const DesignSnapshot& b);
// Whether patch records `a` and `b` build the same sheet.
bool samePatch(const PatchRecord& a, const PatchRecord& b);
bool sameParams(const SheetParams& a, const SheetParams& b);

// A few words naming what changed from `before` to `after`, as an undo step is named: "draw
// outline", "add fold", "delete folds", "change fold angle", "edit outline", "add hole", "sew",
// "add seam", "set mesh reso", ...; "edit design" when nothing more telling applies.
std::string describeDesignChange(const DesignSnapshot& before, const DesignSnapshot& after);

// About how many bytes the snapshot holds.
size_t snapshotBytes(const DesignSnapshot& snapshot);

}  // namespace corvane
