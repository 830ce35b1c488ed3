#pragma once
// The fold field's angles of soft folds under "true fold angle": every vertex of a fold's band takes
// the share of the fold's turning that falls in its cell across the fold.

namespace corvane {

class SheetPatch;

// Fills patch.bandProfile, per fold id parallel to influenceItems: the item's share of its fold's
// turning, Φ(s⁺/σ) − Φ(s⁻/σ) with Φ the standard normal distribution function and σ a third of the
// fold's width factor (so 99.7 % of the turning lies within the width). s is the signed distance
// across the fold in the item's own frame (its nearest fold segment); the cell [s⁻, s⁺] reaches
// halfway to the nearest and farthest vertex of the one-ring, shrunk about s to the least-squares
// step of the one-ring's edges across the fold (Σ Δs² / Σ |Δs|). On a grid aligned with the fold
// the shares of a row add up to Φ over the band. Folds without an
// influence region (width below 1e-6: sharp folds) get empty lists. Linear in the band's size
// times the fold's edge count.
void buildBandProfile(SheetPatch& patch);

}  // namespace corvane
