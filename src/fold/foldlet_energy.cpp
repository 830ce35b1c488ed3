/*
 * Evaluates the closed-form energy between a fold and a foldlet together with its partial
 * derivatives, from shared sines and cosines.
 */
#include "fold/foldlet_energy.h"

#include <cmath>
#include <numbers>

namespace corvane {

FoldletEnergy foldletEnergy(double x0, double x1, const Foldlet& foldlet) {
  constexpr double pi = std::numbers::pi;
  const double theta = foldlet.dirAngle;
  const double phi = foldlet.foldAngle;

  // Floor also handles negative x0: -pi/4 becomes 3 pi/4.
  const double b = x0 - pi * std::floor(x0 / pi) - theta;
  const double a = std::abs(b);
  const double s = std::sin(b);
  const double c = std::cos(b);
  const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  const double cosX1 = std::cos(x1), sinX1 = std::sin(x1);

  const double m = (cosPhi + cosX1) / 2;
  const double t = (cosPhi * cosX1 + 1) / 2;
  const double v = sinX1 * sinPhi;
  // l is pi/2 both at a = 0 and at a = pi, so the energy does not jump where x0 wraps.
  const double l = std::sin(a) + (pi / 2 - a) * c;

  FoldletEnergy e;
  e.energy = pi * (1 - m * s * s - t * c * c) - v * l;
  e.dX0 = 2 * pi * s * c * (t - m) - (a - pi / 2) * v * s;
  e.dX1 = (pi / 2) * sinX1 * (s * s + cosPhi * c * c) - cosX1 * sinPhi * l;
  e.dFoldAngle = (pi / 2) * sinPhi * (s * s + cosX1 * c * c) - cosPhi * sinX1 * l;
  return e;
}

}  // namespace corvane
