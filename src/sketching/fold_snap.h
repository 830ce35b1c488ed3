#pragma once
// Snapping the ends of a fold stroke to the working graph: graph nodes first, then border curves.

#include "model/sketch_view.h"
#include "numerics/types.h"

namespace corvane {

struct Scene;

// Looks for a snap target under the window point `window` for the start (`isStart`) or the end of
// the stroke being drawn, within reso/2 in design units: the first graph node in index order
// (the pair becomes (node, -1)), else the first border curve with a segment that near (the pair
// becomes (curve, segment)). The pair is reset to -1 first. Works on the selected patch's graph,
// rebuilding it when it belongs to another patch. Returns found and the target in window
// coordinates, or not found and `window` unchanged (also without a selected patch).
SketchHit snapQuery(Scene& scene, const Vec2& window, bool isStart, const SketchView& view);

// Embeds the last fold stroke of `patch` into the working graph: appends its (start, end) fold
// edge; a free end becomes a new node, an end snapped to a node moves onto it, and an end snapped
// to a border segment moves to the closest point of that segment, which becomes a new node that
// splits the border edge and curve in two. Then the stroke is resampled and its normals
// recomputed. The snap pairs are consumed (reset); pairs that do not fit the graph count as free
// ends. Returns false, changing nothing, when the stroke has fewer than two points or `patch` is
// not a patch.
bool snapFoldIntoGraph(int patch, Scene& scene);

}  // namespace corvane
