#pragma once
// Keeping the scene's working graph in step with the patch an operation works on. The graph
// describes one patch at a time (after loading a project it holds the last patch's), so sketch
// operations on another patch rebuild it first.

#include <cstddef>

namespace corvane {

struct Scene;

// True when the working graph was last built for `patch` and has one fold edge per fold stroke of
// the patch, not counting its last `pendingStrokes` strokes (a stroke not yet snapped into it).
bool workingGraphFits(int patch, const Scene& scene, size_t pendingStrokes = 0);

// Rebuilds the full graph of `patch` (buildPatchGraph, leaving out its last `pendingStrokes`
// strokes) unless it already fits. The snap indices of the old graph are dropped with it. Returns
// true when it rebuilt; false, changing nothing, when it fitted or `patch` is not a patch.
bool ensureWorkingGraph(int patch, Scene& scene, size_t pendingStrokes = 0);

}  // namespace corvane
