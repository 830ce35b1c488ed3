#pragma once
// The marks of a cut pattern beside its lines: notches where seams and sewing arcs end, the angle
// beside each fold line and the label of each patch. Millimetres of the patch's design plane (y
// upwards); loops closed without a repeated point, counter-clockwise, loop 0 the outline.

#include <string>
#include <vector>

#include "cutfiles/cut_pattern.h"
#include "model/sewing_state.h"
#include "numerics/types.h"

namespace corvane {

// The points where the sewing arcs end. The sew optimisation leaves one two-point arc per pair of
// sewn border points; arcs whose ends are neighbouring points of `outline` on both sides form a run
// along a seam, and only the two arcs at the ends of a run are notched. Every other arc gives its
// first and last point.
Polyline sewingArcEnds(const std::vector<Polyline>& arcs, const Polyline& outline);

// The four end points of every seam of `sewing` on its border (design units).
Polyline seamEnds(const SewingState& sewing);

// `points` without those closer than `spacing` to one kept before.
Polyline distinctPoints(const Polyline& points, double spacing);

// The notch at `at`: on a loop, a line from it outwards (into a hole for a hole) across the
// allowance, or kNotchLength inwards without one; off every loop, a cross kNotchLength wide.
std::vector<Polyline> notchMarks(const Vec2& at, const std::vector<Polyline>& loops, double allowance);

// "ANGLE°" (degrees, one decimal at most) beside the middle of a fold line.
CutLabel foldAngleLabel(const Polyline& fold, bool closed, double degrees, int patch);

// `text` centred at the point of the region of `loops` farthest from `avoid` (the loops and the
// fold lines), at most kLabelHeight high and small enough to stay clear of them (1.5 mm at least).
CutLabel patchLabel(const std::vector<Polyline>& loops, const std::vector<Polyline>& avoid, const std::string& text,
                    int patch);

}  // namespace corvane
