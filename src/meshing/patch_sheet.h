#pragma once
// Turning a patch's outline, folds and sewing arcs into its sheet mesh and sheet patch.

#include "model/sketch_view.h"
#include "numerics/types.h"

namespace corvane {

class CSheetMesh;
struct Scene;
struct SheetParams;
class Triangulator;

// Fills `triangulator` from the scene's working graph of patch `patch`: nodes, border curves,
// hole seeds, fold strokes (segment marker 8888 + fold id), sewing-arc points (5555 + arc) and
// the area bound 0.7 reso^2.
void assembleTriangulation(int patch, const Scene& scene, Triangulator& triangulator);

// Builds the graph of patch `patch` and its sheet: mesh and sheet patch are created (a new patch,
// `patch` == number of meshes, is selected) or replaced (the old anisotropy lengths are kept).
// Returns the mesh's vertex count; 0 with "Constrained Delaunay triangulation failed!!!" when the
// triangulation fails: an existing patch keeps its old sheet, a new patch is removed from every
// per-patch list.
int buildPatchSheet(Scene& scene, int patch, const SheetParams& params);

// As buildPatchSheet, from the working graph as the fold sketching left it; a graph built for
// another patch (or missing fold edges) is rebuilt for `patch` first.
int rebuildSheetFromGraph(Scene& scene, int patch, const SheetParams& params);

// As buildPatchSheet for a patch just drawn, from its outline loops directly (no graph, no
// resampling).
int buildSheetFromOutline(Scene& scene, int patch, const SheetParams& params);

// Gives the new patch `patch` (its mesh just built) an empty base geometry, points the mesh at it
// and places the mesh on it (flat: base positions (u, v, 0), base frames the axes); returns the
// mesh.
CSheetMesh& attachEmptyBaseGeometry(Scene& scene, int patch);

// Makes a new patch whose outline is the drawn stroke and selects it. Returns its vertex count,
// 0 when no sheet could be built (the patch is then not added): also, with a message, for a
// stroke of fewer than three points or one that crosses itself.
int createPatchFromStroke(const Polyline& windowStroke, const WindowToDesign& toDesign, Scene& scene,
                          const SheetParams& params);

}  // namespace corvane
