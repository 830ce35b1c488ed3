#pragma once
// The colour legend: whenever a colour display is on, a bar of the jet map with the value at each
// end and the unit, in the bottom-right corner of the half that shows it.

#include <string>
#include <vector>

#include "view/canvas.h"

namespace corvane {

class Workbench;

struct ColourLegend {
  int half = 1;       // 0 the pattern half, 1 the 3-D half
  std::string title;  // what the colours show, with the unit in brackets
  double low = 0, high = 0;
};

// The legends of the colour displays that are on: the 3-D sheets coloured by curvature or
// distortion (showGaussK), the fold field's angles in the pattern half (showFoldlet, unless it
// shows the grey convolution image). The sheets' own range (maxmap negative) is that of the
// selected patch, or of the first one.
std::vector<ColourLegend> colourLegends(const Workbench& workbench);

// Draws them over a width x height view in pixel space (y downwards).
void drawColourLegends(Canvas& canvas, const Workbench& workbench, int width, int height);

}  // namespace corvane
