#pragma once
// The energy of a fold (direction angle x0, fold angle x1) against one foldlet: zero when they
// agree, growing as the directions and angles part.

#include "fold/foldlet.h"

namespace corvane {

struct FoldletEnergy {
  double energy = 0;
  double dX0 = 0;         // dE/dx0
  double dX1 = 0;         // dE/dx1
  double dFoldAngle = 0;  // dE/d(foldlet.foldAngle); dE/d(foldlet.dirAngle) is -dX0
};

// Energy and derivatives of (x0, x1), radians, against `foldlet`. x0 is taken modulo pi. All
// are zero when x0 (in [0, pi)) and x1 equal the foldlet's angles.
FoldletEnergy foldletEnergy(double x0, double x1, const Foldlet& foldlet);

}  // namespace corvane
