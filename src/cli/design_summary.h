#pragma once
// What --summary prints: each patch's size, area and mesh, its folds, the seams marked on the
// selected patch and the corners of its border.

#include <string>

namespace corvane {

struct Scene;

// The summary text, lengths in design units and angles in degrees, six significant digits:
//   patches: N
//   patch I: L loops (H holes), F folds, A arcs; W x H, area S, V vertices, T faces
//     fold K: ANGLE degrees, width W, length L[, closed]
//     seam K: arc vA..vB forward|backward length LA, arc vC..vD ... length LB
//     corners: vI (X, Y), ...
std::string designSummary(const Scene& scene);

}  // namespace corvane
