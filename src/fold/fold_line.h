#pragma once
// A fold's line on its sheet: the fold's edges as segments with a direction at either end, and the
// nearest line point to a point of the flat layout.

#include <vector>

#include "numerics/types.h"

namespace corvane {

class SheetPatch;

// One edge of a fold as a segment a-b (from the edge's first halfedge) with its end directions and
// end vertices.
struct FoldSegment {
  Vec2 a, b;
  Vec2 dirA, dirB;
  int vertexA = -1, vertexB = -1;
};

// The edges of fold `foldId` with their end directions: foldDir at an ordinary line vertex; at a
// crossing vertex the direction that continues the fold through it (the segment plus the
// neighbouring edge of the same fold). Empty for a fold id the mesh does not have.
std::vector<FoldSegment> foldSegments(const SheetPatch& patch, int foldId);

// The line point nearest to a point: its distance, the direction there (blended from the end
// directions of the nearest segment; (0, 0) when degenerate), the segment and where on it (t, 0
// at a, 1 at b). Distance 1e20 and segment -1 without segments.
struct FoldLinePoint {
  double distance = 1e20;
  Vec2 point = Vec2::Zero();
  Vec2 direction = Vec2::Zero();
  int segment = -1;
  double t = 0;
};
FoldLinePoint nearestFoldLinePoint(const std::vector<FoldSegment>& segments, const Vec2& point);

}  // namespace corvane
