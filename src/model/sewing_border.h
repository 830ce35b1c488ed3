#pragma once
// Keeping the selected patch's sewing state in step with its mesh: the border loop, and the seams
// marked on it.

namespace corvane {

struct Scene;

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

}  // namespace corvane
