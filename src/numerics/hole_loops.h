#pragma once
// What makes a hole loop usable: it encloses an area, and no hole of the patch holds another.

#include <string>
#include <vector>

#include "numerics/types.h"

namespace corvane {

// Whether the hole loop encloses no area: all its points on one line or at one place (a repeated
// closing point does no harm). Such a loop is a cut, not a hole.
bool holeIsACut(const Polyline& loop);

// "Error! the hole is actually a cut": the one message for a hole loop without an area.
const char* cutHoleWords();

// What is wrong with hole `hole` (loop index, at least 1) of the patch loops `loops`, checked
// against the holes before it: "Error! the hole is actually a cut (hole H)" or "hole H lies inside
// hole K"; empty when nothing is (an empty loop is no hole and passes). Linear in the loops' points per pair of holes.
std::string holeLoopProblem(const std::vector<Polyline>& loops, size_t hole);

}  // namespace corvane
