#pragma once
// Sewing on the selected patch: its sewing state (border loop, seams, edge weights), sewing arcs
// between picked vertices, and the sew optimisation that makes the two arcs of every seam equally
// long, pairs their points and rebuilds the sheet with every pair sewn.

#include <vector>

namespace corvane {

struct Scene;
struct SheetParams;

// Replaces the sewing state by a fresh one for the selected patch's mesh: `boundary` = the mesh's
// border loop through its lowest-indexed border vertex (every border vertex once, in order),
// `borderIndex` = each vertex's position in it (-1 off the border), no seams, no edge weights.
// Without a selected patch or mesh the state is deleted and `borderIndex` emptied.
void rebuildSewing(Scene& scene);

// As rebuildSewing, but an existing sewing state keeps its seams and edge weights: only
// `boundary` and `borderIndex` are replaced.
void refreshSewingBoundary(Scene& scene);

// `vertex` itself when it lies on the border, otherwise the first border vertex that a
// breadth-first search over the selected mesh from `vertex` meets (neighbours in the order of the
// outgoing halfedges). Returns -1 with a message when `vertex` is no vertex of the selected mesh,
// when `borderIndex` was not collected for that mesh, or when no border vertex can be reached.
int nearestBorderVertex(const Scene& scene, int vertex);

// Marks a seam between arc A (vertex startA to endA, walking forward along the border when
// forwardA is set, backward otherwise) and arc B. Vertices off the border are replaced by their
// nearestBorderVertex. The border is collected first when there is no sewing state or the state
// does not describe the selected mesh. Prints "border sewing complete...\n" and returns true when
// the seam was added; returns false, adding nothing, when a vertex has no border vertex or no
// patch is selected ("no patch selected\n").
bool addSeam(Scene& scene, int startA, int endA, bool forwardA, int startB, int endB, bool forwardB);

// Appends the `uv` positions of the picked vertices of the selected mesh as a sewing arc of the
// patch, sews each consecutive pair (mesh `sewPairs` and the sheet patch's sew groups) with
// `params.SewMode`. Returns false, changing nothing, without a selected patch or when a picked
// index is no vertex of the selected mesh (with a message).
bool addSewingArc(const std::vector<int>& pickedVertices, Scene& scene, const SheetParams& params);

// Empties the sewing arcs of every patch, the selected mesh's sew pairs, the sewing state and the
// selected sheet patch's sew groups, then deforms the selected sheet patch again. Nothing without
// a selected patch.
void clearSewing(Scene& scene, const SheetParams& params);

// The sew optimisation of the selected patch: edge weights from the seams, least-squares
// reshaping of the border (its equations written to "mat.txt" in the current directory),
// resampling of the seam arcs at the mesh's resolution, outline loop 0 := the new border, one
// two-point sewing arc per pair of seam points, rebuild of the sheet, fold parameters, and the
// deformation of every patch. Returns false when there is no selected patch or sewing state
// (silently), when the border has fewer than three points or is the border of a hole, or when the
// solve or the rebuild fails (with a message; a failed rebuild leaves the patch's sheet, outline
// and sewing arcs as they were).
bool optimizeSewing(Scene& scene, const SheetParams& params);

}  // namespace corvane
