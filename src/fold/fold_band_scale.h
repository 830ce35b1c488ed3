#pragma once
// Soft folds that turn by their fold angle whatever the mesh ("true fold angle"): every vertex of a
// fold's band takes the share of the fold's turning that falls in its cell across the fold, and a
// scale per fold, set from the turning measured after a solve, takes up what an irregular mesh
// leaves over.

#include <vector>

#include "fold/refold_accuracy.h"

namespace corvane {

class SheetPatch;
struct SheetParams;

// Fills patch.bandProfile, per fold id parallel to influenceItems: the item's share of its fold's
// turning, Φ(s⁺/σ) − Φ(s⁻/σ) with Φ the standard normal distribution function and σ a third of the
// fold's width factor (so 99.7 % of the turning lies within the width). s is the signed distance
// across the fold in the item's own frame (its nearest fold segment); the cell [s⁻, s⁺] reaches
// halfway to the nearest and farthest vertex of the one-ring, shrunk about s to the least-squares
// step of the one-ring's edges across the fold (Σ Δs² / Σ |Δs|). On a grid aligned with the fold
// the shares of a row add up to Φ over the band. Sets every bandScale to 1. Folds without an
// influence region (width below 1e-6: sharp folds) get empty lists. Linear in the band's size
// times the fold's edge count.
void buildBandProfile(SheetPatch& patch);

// The signed turning of fold `foldId` across its band after a solve, radians, in the sense of the
// fold angle: the mean, over the fold's own line vertices, of the angle about the fold's base
// tangent between the rotations that carried the faces just beyond the band on either side from the
// base surface to their current points. False (turning untouched) when no line vertex has such
// faces on both sides: a probe falls outside the sheet, or on a face touching a fold line or another
// fold's band.
bool measureFoldTurning(const SheetPatch& patch, int foldId, double& turning);

// The scale and turning of one fold at the last rescale round.
struct BandRound {
  double scale = 1;
  double turning = 0;
  bool measured = false;
};

// Measures every fold with a band profile and a non-zero angle and moves its bandScale toward the
// scale that turns it by its angle: angle / turning times the scale at the first round, a secant
// through this round and `previous` after (each step limited to a factor of two); `previous` is
// sized to the folds and updated. Folds that cannot be measured keep their scale (1 unless set
// before). Returns true when every measured fold was already within `toleranceRadians` of its
// angle, so that nothing changed.
bool rescaleBands(SheetPatch& patch, double toleranceRadians, std::vector<BandRound>& previous);

// After a first deformation step: up to a few rounds of rescaleBands, collecting the fold field
// again and deforming anew, until every soft fold turns by its angle within 0.1°. Does nothing
// without band profiles. Stops early when a step fails. Does nothing for a drag: the rounds change
// the scales by far more than one slider position changes the fold, and where they stop short of
// the tolerance they stop at a point that depends on where they started; a drag shows the scales of
// the last exact fold and its release rescales.
void matchFoldTurning(SheetPatch& patch, const SheetParams& params, RefoldAccuracy accuracy = RefoldAccuracy::Exact);

}  // namespace corvane
