#pragma once
// Influence regions of the folds of a sheet patch: the vertices within a fold's width of its line,
// each with the fold's direction at the nearest line point, its distance and a weight.

#include "numerics/types.h"

namespace corvane {

class SheetPatch;
struct SheetParams;

// Fills influenceItems, influenceWeights and influenceDistances, one list per entry of foldAngles.
// Fold j reaches the vertices within its width factor w (uv units) of its edges: its line vertices
// first (distance 0, direction foldDir), then free vertices in the order the region growing over
// faces first reaches them. The weights of a fold add up to (1 + params.diffuseScale * sqrt(n)) *
// (e + 1), n items and e edges. A fold with w < 1e-6, no edges or no mesh entry gets empty lists.
void buildFoldInfluence(SheetPatch& patch, const SheetParams& params);

// The part of a triangle of area `area` lying within radius w, from the distances of its three
// corners, with the distance taken as linear along each edge: area when all corners are within w,
// 0 when none is.
double triangleCoverage(double area, double d0, double d1, double d2, double w);

// Distance (uv units) from `point` to the line of fold `foldId` and the fold's direction at the
// nearest line point, blended from the end directions of the nearest edge (foldDir, or the sum of
// the fold's edges through the end at a crossing vertex). Direction (0, 0) when degenerate;
// distance 1e20 when the fold has no edges.
struct FoldDistance {
  double distance = 1e20;
  Vec2 direction = Vec2::Zero();
};
FoldDistance foldDistanceDirection(const SheetPatch& patch, int foldId, const Vec2& point);

}  // namespace corvane
