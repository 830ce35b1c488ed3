#pragma once
// The fold-direction field in the doubled-angle representation: a direction of angle a is stored
// as a vector along (cos 2a, sin 2a), so that opposite directions coincide and can be averaged.

namespace corvane {

class SheetPatch;

// Lists the non-free vertices in foldVertices; fold vertices get their tangent in the doubled
// representation, and every free vertex a blend of candidates from all non-free vertices, weighted
// by exp(-c d^2) with c = 1 / (10 reso)^2 (d the uv distance): a fold vertex offers its doubled
// tangent with strength 1, a crossing vertex (within weight 1e-4) the doubled directions and
// widths of its two non-free neighbours around the direction towards the free vertex,
// interpolated. The blend's length is its mean weight. Crossing vertices keep their foldDir; a free
// vertex without candidates gets (0, 0).
void repVecField(SheetPatch& patch);

// Back from the doubled representation: every vertex that is not a crossing gets the unit
// direction of half its foldDir's angle (angle taken in [0, 2 pi)).
void halveRepresentationAngles(SheetPatch& patch);

}  // namespace corvane
