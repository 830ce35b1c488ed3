#pragma once
// Resampling the arcs of the seams along a border with one spacing.

#include "model/sewing_state.h"

namespace corvane {

// For every seam, arc A then arc B: an arc of length L with floor(L / spacing + 0.5) > 0 gets its
// inner points replaced by points every `spacing` along it from its start (the last one dropped
// when it lies closer than 0.2 spacing to the arc's end); its end points stay. The boundary is then
// renumbered from the point after the last surviving point of the old list, and every seam's
// positions rewritten to the new numbers of the same points. A seam that lost one of its end points
// to another seam's resampling is dropped with a message. The seams must lie on the border
// (seamOnBorder); a spacing that is not positive resamples nothing.
void resampleSeams(SewingState& state, double spacing);

}  // namespace corvane
