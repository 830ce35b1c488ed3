#pragma once
// A crease pattern read from a FOLD file, turned into the outlines and fold strokes of patches.

#include <string>
#include <vector>

#include "model/fold_stroke.h"
#include "numerics/types.h"

namespace corvane {

struct FoldDocument;

// One patch of a crease pattern: loop 0 its outline (counter-clockwise, first point not repeated),
// further loops its holes (closed: the last point repeats the first); sharp folds of width 0 (or
// the file's edges_corvane:foldWidth).
struct CreasePatch {
  std::vector<Polyline> loops;
  std::vector<FoldStroke> folds;
};

// The patches of `pattern`. Its border ("B") edges must form closed loops that neither cross
// themselves nor meet each other. The vertices joined by edges or faces make one piece; within a
// piece, a loop inside an odd number of others is a hole of the loop just around it, the others
// outline patches (in the order of their lowest vertex index). A piece of border loops alone (no
// crease, no face) that lies inside another patch gives that patch holes. Every mountain ("M") or
// valley ("V") edge becomes part of a fold of its patch: edges that meet end to end with the same
// letter, angle and width make one fold where they run on in a straight line, or where they are
// the only two creases at an inner vertex (a bent or closed fold). A fold's angle is the file's
// edges_foldAngle (degrees), or ±180° × `creaseFoldRatio` (valley positive) when the file has none.
// Folds keep the order of their first edge. On a fault returns false with `problem` naming the
// field ("edges_assignment: vertex 7 has 3 border (\"B\") edges, ...").
bool creasePatches(const FoldDocument& pattern, double creaseFoldRatio, std::vector<CreasePatch>& patches,
                   std::string& problem);

// The distance between the two nearest ends of the patch's open folds at different places (the two
// ends of one fold included): its mesh must be finer than that for the ends to stay apart. Infinite
// without open folds.
double nearestFoldEnds(const CreasePatch& patch);

}  // namespace corvane
