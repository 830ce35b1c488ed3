#pragma once
// FOLD files both ways: the design's sheets written for origami software, and crease patterns
// from it brought in as patches with sharp folds.

#include <string>

namespace corvane {

struct Scene;
class Workbench;

// Adds the crease pattern of the FOLD file at `path` to the design as new patches (readFoldDocument,
// creasePatches; the first new patch is selected) and folds them: every mountain and valley chain
// becomes a sharp fold (width 0) with the file's angle, or ±180° × "crease fold ratio" without
// angles. Each patch is meshed at "mesh reso", held between a 150th and a 30th of the patch's size,
// and finer where fold ends lie closer than 2.5 times that (planCreaseMeshes: a pattern that would
// take more than kMostImportTriangles is refused before any meshing). All or nothing: on any fault
// prints why ("PATH: edges_vertices[3]: index 17 out of range", ...) and returns false with the
// design as it was.
bool importFoldFile(Workbench& workbench, const std::string& path);

// Writes every patch of the scene into one FOLD file at `path` (through a staged file): the flat
// sheets as the key frame (vertices_coords in design coordinates, edges_vertices,
// edges_assignment, edges_foldAngle in degrees, faces_vertices counter-clockwise, and
// edges_corvane:foldWidth), and the folded sheets as frame 1 (3-D vertices_coords, inheriting the
// rest); the patches' vertices follow each other in patch order. Border edges are "B", fold edges
// "M" or "V" by the sign of their fold's angle (foldSense) with that angle, the others "F" with 0.
// Refused with a message, writing nothing: a design without patches ("nothing to export: the design
// has no patch"), a number that is not finite or beyond ±1e15 ("PATH: not written: ..."), a file
// that cannot be written ("Failed to save file to : PATH ...").
bool exportFoldFile(const Scene& scene, const std::string& path);

}  // namespace corvane
