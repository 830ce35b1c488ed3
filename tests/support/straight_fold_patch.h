#pragma once
// A straight fold across a small rectangle with its fold field, built as a loaded patch is, and
// streamlines traced through it from a few picked seeds. For the test programs that link the
// commands.

#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/streamlines.h"
#include "fold/fold_field.h"
#include "fold/sheet_patch.h"
#include "mesh/apply_base.h"
#include "mesh/sheet_mesh.h"
#include "meshing/patch_sheet.h"
#include "model/fold_params.h"
#include "model/fold_stroke.h"
#include "model/workbench.h"

namespace corvane::testing {

//  (0,3) +----------------------------+ (4,3)
//        |                     ___/---+ (4, 0.5 + 4 tan 30°)
//        |            ___/---             a 90° fold at 30° to u, width 0.3, reso 0.25
//        |   ___/---                  |
//  (0,0.5)+--                         |
//  (0,0) +----------------------------+ (4,0)
struct StraightFoldPatch {
  static inline const Vec2 kDirection{std::cos(std::numbers::pi / 6), std::sin(std::numbers::pi / 6)};
  static constexpr double kWidth = 4, kHeight = 3;

  // Builds patch 0 of `wb`'s scene with its fold field and selects it; false on any failure.
  static bool build(Workbench& wb) {
    Scene& scene = *wb.scene;
    scene.reso = 0.25;
    scene.outlines.push_back({Polyline{Vec2(0, 0), Vec2(kWidth, 0), Vec2(kWidth, kHeight), Vec2(0, kHeight)}});
    FoldStroke fold;
    fold.angle = std::numbers::pi / 2;
    fold.width = 0.3;
    const Vec2 start(0, 0.5);
    fold.points = {start, start + kWidth / kDirection.x() * kDirection};
    updateFoldNormals(fold);
    scene.folds.push_back({fold});
    scene.sewingArcs.emplace_back();
    if (buildPatchSheet(scene, 0, wb.sheetParams) <= 0 || !applyBase(*scene.meshes[0]) || !pushFoldParams(0, scene))
      return false;
    calcFoldField(*scene.sheetPatches[0], wb.sheetParams);
    scene.selectedPatch = 0;
    return true;
  }

  // The vertex nearest to p.
  static int nearestVertex(const CSheetMesh& mesh, const Vec2& p) {
    int best = -1;
    for (auto v : mesh.vertices())
      if (best < 0 || (mesh.uv(v) - p).norm() < (mesh.uv(mesh.vertex_handle(best)) - p).norm()) best = v.idx();
    return best;
  }

  // Picks seeds on both sides of the fold and on it, and traces from them ("seed ratio" 0).
  static void traceFromPickedSeeds(Workbench& wb) {
    SheetPatch& patch = *wb.scene->sheetPatches[0];
    for (const Vec2& p : {Vec2(1, 2), Vec2(2, 0.7), Vec2(3, 1.2), Vec2(2, 1.65)})
      patch.pickedSeeds.push_back(nearestVertex(*patch.mesh, p));
    wb.renderOptions.seedRatio = 0;
    generateStreamlines(patch, wb.renderOptions);
  }

  // Whether p lies at least `margin` inside the rectangle.
  static bool inside(const Vec2& p, double margin) {
    return p.x() >= margin && p.y() >= margin && p.x() <= kWidth - margin && p.y() <= kHeight - margin;
  }
};

}  // namespace corvane::testing
