#pragma once
// The working planar graph of a patch (the scene's graph members): border curves split at corners
// and at fold ends, fold strokes between shared end nodes, hole seeds, and the markers of the
// points that sewing arcs pass through. The triangulation is built from it.

namespace corvane {

struct Scene;

// The graph of the outline alone: corner nodes, border curves resampled to the scene's `reso`,
// hole seeds. Resets the snap indices.
void buildOutlineGraph(int patch, Scene& scene);

// The full graph: fold ends within reso/2 of each other share a node, fold ends near the outline
// become border nodes (merged with a corner within reso/4), border curves and fold strokes are
// resampled and the strokes' normals recomputed.
void buildPatchGraph(int patch, Scene& scene);

// Marks every node, border-curve point and fold-stroke point that a sewing arc point coincides
// with (within reso x 1e-4) with 5555 + the arc's number; -1 elsewhere.
void computeMarkers(int patch, Scene& scene);

}  // namespace corvane
