#include "meshing/patch_sheet.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "mesh/apply_base.h"
#include "mesh/sheet_mesh.h"
#include "meshing/patch_graph.h"
#include "meshing/triangulator.h"
#include "meshing/working_graph.h"
#include "model/scene.h"
#include "model/sewing_border.h"
#include "numerics/console.h"
#include "numerics/outline_spacing.h"
#include "numerics/polyline_ops.h"
#include "params/sheet_params.h"

namespace corvane {

namespace {

int markerOr0(int marker) { return marker == -1 ? 0 : marker; }

// A chain of segments from `firstNode` through the interior points of `curve` to `secondNode`.
void addChain(Triangulator& t, int firstNode, int secondNode, const Polyline& curve, const std::vector<int>& markers,
              int segmentMarker) {
  if (curve.size() < 3) {
    t.addSegment(firstNode, secondNode, segmentMarker);
    return;
  }
  int previous = firstNode;
  for (size_t k = 1; k + 1 < curve.size(); ++k) {
    const int point = t.addPoint(curve[k], k < markers.size() ? markerOr0(markers[k]) : 0);
    t.addSegment(previous, point, segmentMarker);
    previous = point;
  }
  t.addSegment(previous, secondNode, segmentMarker);
}

void addSewingArcs(int patch, const Scene& scene, Triangulator& t) {
  const auto& arcs = scene.sewingArcs[patch];
  for (size_t a = 0; a < arcs.size(); ++a)
    for (const Vec2& q : arcs[a]) t.addPoint(q, kSewArcMarkerBase + static_cast<int>(a));
}

void removePatchEntries(Scene& scene, int patch) {
  auto erase = [patch](auto& list) {
    if (patch < static_cast<int>(list.size())) list.erase(list.begin() + patch);
  };
  erase(scene.outlines);
  erase(scene.folds);
  erase(scene.sewingArcs);
  erase(scene.baseGeometries);
}

// Creates or replaces the sheet of patch `patch` from a finished triangulation.
int installSheet(Scene& scene, int patch, const Triangulator& triangulator, const SheetParams& params) {
  auto mesh = std::make_unique<CSheetMesh>(triangulator.result(), scene.reso, params);
  if (patch < static_cast<int>(scene.meshes.size())) {
    const double patternAnisoLength = scene.meshes[patch]->patternAnisoLength;
    const double widthAnisoLength = scene.meshes[patch]->widthAnisoLength;
    scene.sheetPatches[patch].reset();
    scene.meshes[patch] = std::move(mesh);
    scene.sheetPatches[patch] = std::make_unique<SheetPatch>(scene.meshes[patch].get());
    CSheetMesh& installed = *scene.meshes[patch];
    installed.baseGrid =
        patch < static_cast<int>(scene.baseGeometries.size()) ? scene.baseGeometries[patch].get() : nullptr;
    applyBase(installed);
    installed.patternAnisoLength = patternAnisoLength;
    installed.widthAnisoLength = widthAnisoLength;
    return static_cast<int>(installed.n_vertices());
  }
  scene.selectedPatch = patch;
  scene.meshes.push_back(std::move(mesh));
  scene.sheetPatches.push_back(std::make_unique<SheetPatch>(scene.meshes.back().get()));
  return static_cast<int>(scene.meshes.back()->n_vertices());
}

// False, with a message naming a mesh reso that fits, when `triangles` is beyond kMostTriangles.
bool fitsTheTriangleBudget(double triangles, int patch, double reso) {
  if (!(triangles > kMostTriangles)) return true;
  console().errf(
      "patch %d would need about %.3g triangles at mesh reso %g (at most %.3g): a mesh reso of %.3g or more "
      "fits\n",
      patch, triangles, reso, kMostTriangles, reso * std::sqrt(triangles / kMostTriangles) * 1.01);
  return false;
}

// About how many triangles the area inside `outline` takes at `reso`: refined faces average about
// half the area bound.
double outlineTriangleEstimate(const Polyline& outline, double reso) {
  return std::abs(2 * loopSignedArea(outline)) / triangleAreaBound(reso);
}

// A triangle whose area is below this share of reso^2 has collapsed onto a line: two constraints
// (a fold end and the outline) nearly touch, and the solves would divide by its area.
constexpr double kLeastTriangleAreaShare = 1e-9;

// False, with a message, when a triangle of the result has (nearly) no area.
bool everyTriangleHasArea(const TriangulationResult& result, int patch, double reso) {
  const double least = kLeastTriangleAreaShare * reso * reso;
  for (const auto& t : result.triangles) {
    const Vec2 a = result.points[t[0]], b = result.points[t[1]], c = result.points[t[2]];
    const double area = 0.5 * std::abs((b - a).x() * (c - a).y() - (b - a).y() * (c - a).x());
    if (area >= least) continue;
    console().errf(
        "patch %d would get a triangle of area %.3g at (%g, %g): its outline, holes and folds come too close "
        "there\n",
        patch, area, (a.x() + b.x() + c.x()) / 3, (a.y() + b.y() + c.y()) / 3);
    return false;
  }
  return true;
}

// Triangulates and installs; on failure reports it and leaves the scene's lists consistent.
int triangulateAndInstall(Scene& scene, int patch, Triangulator& triangulator, const SheetParams& params) {
  const bool computed = triangulator.compute();
  if (!computed && fitsTheTriangleBudget(triangulator.estimatedTriangles(), patch, scene.reso))
    console().err("Constrained Delaunay triangulation failed!!!\n");
  if (!computed || !everyTriangleHasArea(triangulator.result(), patch, scene.reso)) {
    if (patch >= static_cast<int>(scene.meshes.size())) removePatchEntries(scene, patch);
    return 0;
  }
  return installSheet(scene, patch, triangulator, params);
}

}  // namespace

void assembleTriangulation(int patch, const Scene& scene, Triangulator& t) {
  t.reset();
  for (size_t node = 0; node < scene.graphNodes.size(); ++node)
    t.addPoint(scene.graphNodes[node], node < scene.nodeMarkers.size() ? markerOr0(scene.nodeMarkers[node]) : 0);
  for (size_t e = 0; e < scene.borderEdges.size(); ++e)
    addChain(t, scene.borderEdges[e].first, scene.borderEdges[e].second, scene.borderCurves[e],
             e < scene.borderCurveMarkers.size() ? scene.borderCurveMarkers[e] : std::vector<int>{}, 0);
  for (const Vec2& seed : scene.holeSeeds) t.addHole(seed);
  const auto& strokes = scene.folds[patch];
  for (size_t m = 0; m < scene.foldEdges.size() && m < strokes.size(); ++m) {
    const auto [first, second] = scene.foldEdges[m];
    if (first < 0 || second < 0) continue;
    const int marker = kFoldMarkerBase + static_cast<int>(m);
    addChain(t, first, second, strokes[m].points,
             m < scene.foldCurveMarkers.size() ? scene.foldCurveMarkers[m] : std::vector<int>{}, marker);
    // A closed stroke ends where it began: its closing segment is a fold segment too.
    if (strokes[m].closed && first != second) t.addSegment(second, first, marker);
  }
  addSewingArcs(patch, scene, t);
  t.setMaxArea(triangleAreaBound(scene.reso));
}

int buildPatchSheet(Scene& scene, int patch, const SheetParams& params) {
  // Before anything that grows with the outline: a patch whose mesh could never fit fails at once.
  const auto& loops = scene.outlines[patch];
  if (!loops.empty() && !fitsTheTriangleBudget(outlineTriangleEstimate(loops[0], scene.reso), patch, scene.reso)) {
    if (patch >= static_cast<int>(scene.meshes.size())) removePatchEntries(scene, patch);
    return 0;
  }
  buildPatchGraph(patch, scene);
  return rebuildSheetFromGraph(scene, patch, params);
}

int rebuildSheetFromGraph(Scene& scene, int patch, const SheetParams& params) {
  ensureWorkingGraph(patch, scene);
  computeMarkers(patch, scene);
  Triangulator triangulator;
  assembleTriangulation(patch, scene, triangulator);
  return triangulateAndInstall(scene, patch, triangulator, params);
}

int buildSheetFromOutline(Scene& scene, int patch, const SheetParams& params) {
  Triangulator t;
  auto& loops = scene.outlines[patch];
  for (size_t l = 0; l < loops.size(); ++l) {
    Polyline& loop = loops[l];
    if (loop.empty()) continue;
    if (l > 0) {
      // Hole loops are stored closed: seed and segments use the loop without its duplicate.
      loop.pop_back();
      Vec2 seed;
      if (findHoleSeedEitherWay(loop, static_cast<int>(l), seed)) t.addHole(seed);
    }
    const int base = t.addPoint(loop[0], 0);
    for (size_t k = 1; k < loop.size(); ++k) t.addPoint(loop[k], 0);
    const int k = static_cast<int>(loop.size());
    t.addSegment(base, base + k - 1, 0);
    for (int j = 1; j < k; ++j) t.addSegment(base + j - 1, base + j, 0);
    if (l > 0) loop.push_back(loop.front());
  }
  const auto& strokes = scene.folds[patch];
  for (size_t m = 0; m < strokes.size(); ++m) {
    const int marker = kFoldMarkerBase + static_cast<int>(m);
    const int k = static_cast<int>(strokes[m].points.size());
    if (k == 0) continue;
    const int base = t.addPoint(strokes[m].points[0], 0);
    for (int j = 1; j < k; ++j) {
      t.addPoint(strokes[m].points[j], 0);
      t.addSegment(base + j - 1, base + j, marker);
    }
    if (strokes[m].closed) t.addSegment(base + k - 1, base, marker);
  }
  addSewingArcs(patch, scene, t);
  t.setMaxArea(triangleAreaBound(scene.reso));
  return triangulateAndInstall(scene, patch, t, params);
}

CSheetMesh& attachEmptyBaseGeometry(Scene& scene, int patch) {
  scene.baseGeometries.push_back(std::make_unique<BaseGrid>());
  CSheetMesh& mesh = *scene.meshes[patch];
  mesh.baseGrid = scene.baseGeometries[patch].get();
  // Without its base positions and frames every fold solve would pull the sheet to one point.
  applyBase(mesh);
  return mesh;
}

int createPatchFromStroke(const Polyline& windowStroke, const WindowToDesign& toDesign, Scene& scene,
                          const SheetParams& params) {
  const int patch = scene.patchCount();
  Polyline outline;
  for (const Vec2& window : windowStroke) outline.push_back(toDesign(window));
  if (outline.size() < 3) {
    console().err("an outline needs at least three points\n");
    return 0;
  }
  // Before anything that grows with the outline's size: a patch that could never be meshed.
  if (!fitsTheTriangleBudget(outlineTriangleEstimate(outline, scene.reso), patch, scene.reso)) return 0;
  thinOutlineLoop(scene.reso, outline);
  if (polylineCrossesItself(outline, true)) {
    console().err("the outline crosses itself: draw it as one loop that does not touch itself\n");
    return 0;
  }
  scene.outlines.push_back({outline});
  scene.folds.resize(scene.outlines.size());
  scene.sewingArcs.resize(scene.outlines.size());
  const int vertices = buildSheetFromOutline(scene, patch, params);
  if (vertices == 0) return 0;
  attachEmptyBaseGeometry(scene, patch).update_normals();
  rebuildSewing(scene);
  buildOutlineGraph(patch, scene);
  return vertices;
}

}  // namespace corvane
