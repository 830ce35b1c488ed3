#pragma once
// Refining an overlapping fold field so that neighbouring vertices agree: every mesh edge between
// two vertices with a fold direction pulls its ends together through the foldlet energy.

namespace corvane {

class SheetPatch;
struct SheetParams;

// Marks as active the vertices whose foldDir has two non-zero components, then minimises the edge
// energy below over (direction angle, fold angle) of every vertex with patch.neighbourMinimizer
// (at most params.innerIter + 1 iterations) and writes the active vertices back: foldDir =
// (cos theta, sin theta), foldAngle = phi wrapped into (-pi, pi]. Fold and crossing vertices keep
// their start values. A mesh without vertices makes the minimiser report bad input.
void optimizeNeighbourFoldlets(SheetPatch& patch, const SheetParams& params);

// The edge energy at x (2 per vertex: theta_i at 2i, phi_i at 2i + 1) over the edges between two
// active vertices; adds the gradient into g (2 per vertex) for free vertices only.
double neighbourFoldletEnergy(const SheetPatch& patch, const double* x, double* g);

}  // namespace corvane
