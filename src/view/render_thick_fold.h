#pragma once
// The thick fold drawn two ways: unrolled flat in the pattern half, and as its folded
// cross-section in the 3-D half. Both faces of the strip run along x by arc length, face A one
// thickness above face B, coloured by arc length in the jet map; each piece of the cross-section
// sits in its frame of the layout (translated to its rod point, turned by its hinge angle).

#include <Eigen/Core>
#include <array>
#include <vector>

#include "view/canvas.h"

namespace corvane {

class ThickFold;
struct RenderOptions;

// The model-frame corner points of the layout's pieces as the 3-D display places them, per piece
// (segment 0, then per fold k: fold k, then segment k + 1): the four strip-quad corners (A start,
// A end at height t; B end, B start at height 0). Empty when the layout does not match the order.
std::vector<std::array<Eigen::Vector2d, 4>> thickFoldSectionQuads(const ThickFold& fold);

// Pattern half, at z = 0.3: the strip quad of every segment, then of every fold, unrolled.
void drawThickFoldStrip(Canvas& canvas, const ThickFold& fold);

// 3-D half: with showColoredRod the pieces as coloured quads at z = 0, with showHinge the hinge
// points (black, size 5), with showRodCenterLine the centre line of every piece (black, width 3,
// at z = 0.01) except the selected layers, which are drawn grey and wide (width 10).
void drawThickFoldSection(Canvas& canvas, const ThickFold& fold, const RenderOptions& options);

}  // namespace corvane
