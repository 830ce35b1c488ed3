#pragma once
// What --summary prints: each patch's size, area and mesh, its folds and how far they turn, where
// they meet, the seams marked on the selected patch and the corners of its border; and the warnings
// about folds that do not reach their angles.

#include <string>

namespace corvane {

struct Scene;

// The summary text, lengths in design units and angles in degrees, six significant digits:
//   patches: N
//   patch I: L loops (H holes), F folds, A arcs; W x H, area S, V vertices, T faces
//     fold K: ANGLE degrees, width W, length L[, closed]
//       turning: MIN / MEDIAN / MAX degrees over N places[; FAR over the M clear of other folds]
//                                                 (a folded patch; measureFoldTurning, FAR its farMedian)
//     crossing K at (X, Y), folds A, B: closure error E degrees  (measureFoldMeetings of the last fold)
//     closed fold A at (X, Y): closure error E degrees
//     seam K: arc vA..vB forward|backward length LA, arc vC..vD ... length LB
//       LA / LB units (A / B mm), difference D mm, P / Q points[, mismatch]   (seamRowText, `unitMm`
//                                                 millimetres to the design unit)
//     corners: vI (X, Y), ...
//
// `warnings` receives one line for every fold of a folded patch whose turning clear of other folds
// (its far median) misses its angle by more than kTurningWarning, and for every meeting whose
// closure error exceeds kClosureWarning; empty when there is none:
//   warning: fold K of patch I turns T degrees, not ANGLE
//   warning: folds A and B of patch I cannot reach their angles together where they meet at (X, Y)
//   without stretching (closure error E degrees)          (one line; "folds A, B and C" for three)
//   warning: closed fold A of patch I cannot reach its angle without stretching (closure error E degrees)
//   warning: seam K of patch I: arcs differ by D mm (S %)   (seamLengthsMismatch)
std::string designSummary(const Scene& scene, double unitMm, std::string& warnings);

}  // namespace corvane
