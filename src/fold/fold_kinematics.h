#pragma once
// Kinematic unfolding: the folded halfedge stencils laid down one after the other in breadth-first
// order from the seed, each rigidly fitted to the vertices already placed.

#include <deque>
#include <vector>

namespace corvane {

class SheetPatch;

// Work data of one unfolding run.
struct KinematicState {
  std::vector<double> placementCount;  // per vertex
  std::vector<bool> expanded;          // per vertex
  std::deque<int> queue;               // halfedges whose from-vertex waits to be expanded
};

// Unfolds the patch from its seed with the current fold transforms: every vertex ends at the mean
// of the placements it received. Vertices not connected to the seed keep their current points.
// Returns false (changing nothing) without a mesh or a valid seed.
bool bftFold(SheetPatch& patch);

// Fits the stencil of `halfedge` to the current placements and places, with that fit, every
// not yet expanded neighbour of its from-vertex, queueing the halfedges back to it.
void expandVertex(SheetPatch& patch, int halfedge, KinematicState& state);

}  // namespace corvane
