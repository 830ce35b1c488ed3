#pragma once
// Turning the folds' influence regions into the initial fold field of a sheet patch.

namespace corvane {

class SheetPatch;
struct SheetParams;

// Gives every free vertex one foldlet per fold reaching it (direction of the item, angle weight
// times the fold's angle; the weight is the item's bandProfile share where the fold has
// a band profile, its influence weight otherwise) and sums them with FoldletSum::sumFoldlets into foldDir and foldAngle;
// summed angles below 0.01 in magnitude become 0. A vertex on a fold gets weight times the fold's
// angle, the highest fold id deciding at crossings. foldletsOverlap tells whether some free
// vertex holds two or more foldlets. Free vertices no fold reaches get (0, 0) and 0.
void collectFoldlets(SheetPatch& patch, const SheetParams& params);

// The same, except that a free vertex takes the item of the nearest fold alone (its stored
// direction; equal distances keep the lower fold id). foldletsOverlap tells whether a nearer fold
// replaced an earlier fold's item at some free vertex.
void nearestFoldlets(SheetPatch& patch);

}  // namespace corvane
