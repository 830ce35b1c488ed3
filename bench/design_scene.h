#pragma once
// A square patch drawn and folded as a designer would: the outline through the outline mode's
// path, two vertical and two horizontal folds from border to border (four crossings), every fold
// selected. Its mesh reso is chosen for about `vertices` vertices.

#include <cmath>
#include <numbers>

#include "meshing/patch_sheet.h"
#include "model/scene.h"
#include "model/sketch_view.h"
#include "numerics/polyline_ops.h"
#include "params/sheet_params.h"
#include "sketching/fold_selection.h"
#include "sketching/fold_sketch.h"
#include "sketching/fold_snap.h"

namespace corvane {

struct DesignScene {
  static constexpr double kSide = 20.0;

  DesignScene(int vertices, double angleDegrees, bool trueFoldAngle) {
    params.trueFoldAngle = trueFoldAngle;
    // A patch meshed at edge length r has about (2 / sqrt 3) (side / r)^2 vertices.
    params.meshReso = kSide * std::sqrt(2.0 / (std::sqrt(3.0) * vertices));
    params.currentFoldAngle = angleDegrees * std::numbers::pi / 180;
    params.currentFoldWidth = 0.3;
    scene.reso = params.meshReso;
    Polyline outline = {Vec2(0, 0), Vec2(kSide, 0), Vec2(kSide, kSide), Vec2(0, kSide), Vec2(0, 0)};
    resamplePolyline(scene.reso, outline);
    outline.pop_back();
    const WindowToDesign same = [](const Vec2& point) { return point; };
    ok = createPatchFromStroke(outline, same, scene, params) > 0;
    for (double at : {kSide / 3, 2 * kSide / 3}) {
      ok = ok && addFold({Vec2(at, 0), Vec2(at, kSide)});
      ok = ok && addFold({Vec2(0, at), Vec2(kSide, at)});
    }
    ok = ok && selectFoldsInRect(scene, Vec2(-1, -1), Vec2(kSide + 1, kSide + 1), params, view) &&
         scene.selectedFolds.size() == 4;
  }

  bool addFold(const Polyline& stroke) {
    snapQuery(scene, stroke.front(), true, view);
    snapQuery(scene, stroke.back(), false, view);
    return addFoldStroke(stroke, scene, false, params, view);
  }

  CSheetMesh& mesh() { return *scene.meshes[scene.selectedPatch]; }
  SheetPatch& sheetPatch() { return *scene.sheetPatches[scene.selectedPatch]; }

  SheetParams params = [] {
    SheetParams p;
    p.multiSelect = 1;
    return p;
  }();
  Scene scene;
  const SketchView view;  // window = design coordinates
  bool ok = false;
};

}  // namespace corvane
