/*
 * Does the modular index arithmetic for walking border arcs in either direction; length sums and
 * edge lookups build on the same step count and position.
 */
#include "sewing/seam_arcs.h"

namespace corvane {

namespace {

// The % operator keeps the sign, so n is added: -1 with n = 10 gives 9. n must not be zero.
int wrap(int position, int n) { return ((position % n) + n) % n; }

bool onBorder(int position, int n) { return position >= 0 && position < n; }

}  // namespace

int arcSteps(const BorderArc& arc, int n) { return wrap(arc.forward ? arc.end - arc.start : arc.start - arc.end, n); }

int arcPosition(const BorderArc& arc, int steps, int n) {
  return wrap(arc.forward ? arc.start + steps : arc.start - steps, n);
}

// A backward step from point 0 covers edge n-1.
int arcEdgeFrom(const BorderArc& arc, int position, int n) { return arc.forward ? position : wrap(position - 1, n); }

double arcLength(const Polyline& boundary, const BorderArc& arc) {
  const int n = static_cast<int>(boundary.size());
  double length = 0;
  for (int k = 0, steps = arcSteps(arc, n); k < steps; ++k)
    length += (boundary[arcPosition(arc, k + 1, n)] - boundary[arcPosition(arc, k, n)]).norm();
  return length;
}

bool seamOnBorder(const Seam& seam, int n) {
  return onBorder(seam.startA, n) && onBorder(seam.endA, n) && onBorder(seam.startB, n) && onBorder(seam.endB, n);
}

}  // namespace corvane
