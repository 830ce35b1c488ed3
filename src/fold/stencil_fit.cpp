/*
 * Places a stencil by the mean of its present points and the rotation that best fits its centred
 * targets to them.
 */
#include "fold/stencil_fit.h"

#include "numerics/best_fit_rotation.h"

namespace corvane {

Vec3 fitStencil(FoldTarget& stencil, const std::array<Vec3, 4>& points) {
  Vec3 centre = Vec3::Zero();
  for (int slot = 0; slot < 4; ++slot)
    if (stencil.ids[slot] >= 0) centre += points[slot];
  // Needs count to equal the number of present slots, and be above 0.
  centre /= stencil.count;
  CrossCovariance covariance;
  for (int slot = 0; slot < 4; ++slot)
    if (stencil.ids[slot] >= 0) covariance.add(stencil.centred[slot], points[slot] - centre);
  stencil.rotation = bestFitRotation(covariance);
  return centre;
}

}  // namespace corvane
