#pragma once
// Scenes for the sewing tests: a selected patch made straight from a hand-built triangulation,
// and patches sketched from a stroke.

#include <memory>

#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "mesh/triangulation_result.h"
#include "meshing/patch_sheet.h"
#include "model/scene.h"
#include "params/sheet_params.h"

namespace corvane::testing {

// Appends a patch whose sheet is `mesh` (no outline, folds or arcs) and selects it.
inline CSheetMesh& addMeshPatch(Scene& scene, std::unique_ptr<CSheetMesh> mesh) {
  scene.outlines.emplace_back();
  scene.folds.emplace_back();
  scene.sewingArcs.emplace_back();
  scene.meshes.push_back(std::move(mesh));
  scene.sheetPatches.push_back(std::make_unique<SheetPatch>(scene.meshes.back().get()));
  scene.baseGeometries.push_back(std::make_unique<BaseGrid>());
  scene.selectedPatch = static_cast<int>(scene.meshes.size()) - 1;
  return *scene.meshes.back();
}

inline CSheetMesh& addMeshPatch(Scene& scene, const TriangulationResult& triangulation) {
  return addMeshPatch(scene, std::make_unique<CSheetMesh>(triangulation, 1.0, SheetParams()));
}

// The vertex whose uv is `point`, -1 when there is none.
inline int vertexAt(const CSheetMesh& mesh, const Vec2& point) {
  for (auto v : mesh.vertices())
    if ((mesh.uv(v) - point).norm() < 1e-9) return v.idx();
  return -1;
}

// Sketches the axis-aligned rectangle from `corner` with the given size as a new, selected patch
// (design units are window pixels / 100, y up).
inline int sketchRectangle(Scene& scene, const SheetParams& params, const Vec2& corner, double width, double height) {
  const auto toDesign = [](const Vec2& window) { return Vec2(window.x() / 100, -window.y() / 100); };
  const Vec2 c = 100 * corner;
  const Polyline stroke{Vec2(c.x(), -c.y()), Vec2(c.x() + 100 * width, -c.y()),
                        Vec2(c.x() + 100 * width, -c.y() - 100 * height), Vec2(c.x(), -c.y() - 100 * height)};
  return createPatchFromStroke(stroke, toDesign, scene, params);
}

}  // namespace corvane::testing
