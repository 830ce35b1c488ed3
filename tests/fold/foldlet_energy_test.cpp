/*
 * Checks foldletEnergy, which measures how far a point (direction angle x0, fold angle x1) is from
 * a given foldlet. Its three derivatives are compared with numeric ones, and the energy must
 * vanish at the foldlet and be positive at points moved off it. Direction angles count modulo pi.
 */
#include "fold/foldlet_energy.h"

#include <gtest/gtest.h>

#include <numbers>

namespace corvane {
namespace {

using std::numbers::pi;

const Foldlet kFoldlets[] = {{0.0, pi / 2}, {0.4, 1.2}, {1.3, -0.7}, {2.9, 2.5}, {pi / 2, -pi / 3}};

TEST(FoldletEnergy, DerivativesAgreeWithCentralDifferences) {
  // Points away from multiples of pi in x0, where the direction wraps.
  const double points[][2] = {{0.3, 0.5}, {1.0, -1.0}, {2.0, 2.0}, {2.8, -0.2}, {4.0, 1.1}, {-1.2, 0.9}};
  const double h = 1e-6;
  for (const Foldlet& f : kFoldlets) {
    // The point at 4.0 lies beyond pi and the one at -1.2 below 0, so the derivatives are also
    // tested outside the basic range of directions.
    for (const auto& p : points) {
      SCOPED_TRACE(::testing::Message() << "foldlet (" << f.dirAngle << ", " << f.foldAngle << ") at (" << p[0] << ", "
                                        << p[1] << ")");
      const FoldletEnergy e = foldletEnergy(p[0], p[1], f);
      const double dX0 = (foldletEnergy(p[0] + h, p[1], f).energy - foldletEnergy(p[0] - h, p[1], f).energy) / (2 * h);
      const double dX1 = (foldletEnergy(p[0], p[1] + h, f).energy - foldletEnergy(p[0], p[1] - h, f).energy) / (2 * h);
      // Here the foldlet's own fold angle moves while the evaluation point stays fixed.
      const double dPhi = (foldletEnergy(p[0], p[1], {f.dirAngle, f.foldAngle + h}).energy -
                           foldletEnergy(p[0], p[1], {f.dirAngle, f.foldAngle - h}).energy) /
                          (2 * h);
      EXPECT_NEAR(e.dX0, dX0, 1e-6);
      EXPECT_NEAR(e.dX1, dX1, 1e-6);
      EXPECT_NEAR(e.dFoldAngle, dPhi, 1e-6);
    }
  }
}

TEST(FoldletEnergy, ZeroAtTheFoldletItself) {
  for (const Foldlet& f : kFoldlets) {
    SCOPED_TRACE(::testing::Message() << f.dirAngle << ", " << f.foldAngle);
    const FoldletEnergy e = foldletEnergy(f.dirAngle, f.foldAngle, f);
    EXPECT_NEAR(e.energy, 0, 1e-14);
    EXPECT_NEAR(e.dX0, 0, 1e-14);
    EXPECT_NEAR(e.dX1, 0, 1e-14);
    // A direction angle one half-turn on is the same direction.
    EXPECT_NEAR(foldletEnergy(f.dirAngle + pi, f.foldAngle, f).energy, 0, 1e-12);
  }
}

TEST(FoldletEnergy, PositiveAwayFromTheFoldlet) {
  for (const Foldlet& f : kFoldlets) {
    SCOPED_TRACE(::testing::Message() << f.dirAngle << ", " << f.foldAngle);
    // For the foldlet at 2.9 this gives 3.2, which wraps past pi to about 0.06, still a different
    // direction.
    EXPECT_GT(foldletEnergy(f.dirAngle + 0.3, f.foldAngle, f).energy, 0);
    EXPECT_GT(foldletEnergy(f.dirAngle, f.foldAngle + 0.3, f).energy, 0);
  }
}

}  // namespace
}  // namespace corvane
