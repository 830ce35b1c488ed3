/*
 * Checks the ways FoldletSum merges several foldlets into one direction and angle: the nonlinear
 * minimisation, the eigen sum, and the log and dual-quaternion blends. Foldlets are added first,
 * then one method is called and its result compared with a known answer. A table of methods runs
 * the shared expectations on all four, and later tests cover what is particular to a method.
 * Merging acts like an average, so equal foldlets return themselves.
 */
#include "fold/foldlet_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "fold/foldlet_energy.h"
#include "params/sheet_params.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using std::numbers::pi;
using testing::ConsoleCapture;

Vec2 unit(double angle) { return Vec2(std::cos(angle), std::sin(angle)); }

// |sin| of the angle between two directions: 0 when they are the same fold direction.
using testing::directionError;

SheetParams nonlinearParams() { return SheetParams{}; }
SheetParams eigenParams() {
  SheetParams p;
  p.EigenSummation = 1;
  return p;
}

TEST(Foldlet, OppositeDirectionsGiveTheSameDirectionAngle) {
  for (double theta : {0.0, 0.3, 1.5, 2.8, pi - 1e-3}) {
    SCOPED_TRACE(theta);
    const double a = foldletDirAngle(unit(theta));
    const double b = foldletDirAngle(unit(theta + pi));
    EXPECT_GE(a, 0);
    EXPECT_LE(a, pi);
    // The remainder by pi takes 0 and pi as equal, which matters at theta = 0, where rounding may
    // put the opposite direction at either end of the range.
    EXPECT_NEAR(std::remainder(a - b, pi), 0, 1e-12);
    EXPECT_NEAR(std::remainder(a - theta, pi), 0, 1e-12);
  }
}

struct SummationMethod {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  SummedFoldlet (*sum)(FoldletSum&);
  bool keepsAngleSign;  // the rotation blends return the angle as a non-negative rotation angle
};

const SummationMethod kMethods[] = {
    {"nonlinear", [](FoldletSum& s) { return s.sumFoldlets(nonlinearParams()); }, true},
    {"eigen", [](FoldletSum& s) { return s.sumFoldlets(eigenParams()); }, true},
    {"log blend", [](FoldletSum& s) { return s.blendFoldletsLog(); }, false},
    {"dual-quaternion blend", [](FoldletSum& s) { return s.blendFoldletsDQ(); }, false},
};

TEST(FoldletSum, EveryMethodReturnsTheCommonFoldletOfTwoEqualOnes) {
  const Foldlet foldlets[] = {{0.0, pi / 2}, {0.7, 1.0}, {2.5, 0.4}, {1.2, -0.8}, {pi / 2, -2.0}};
  for (const SummationMethod& method : kMethods) {
    for (const Foldlet& f : foldlets) {
      // A turn by -0.8 about an axis is the same rotation as +0.8 about the opposite axis, so the
      // blends cannot return the sign and negative angles are skipped for them.
      if (f.foldAngle < 0 && !method.keepsAngleSign) continue;
      SCOPED_TRACE(::testing::Message() << method.name << ": " << f.dirAngle << ", " << f.foldAngle);
      ConsoleCapture capture;
      FoldletSum sum;
      sum.addFoldlet(f);
      sum.addFoldlet(f);
      const SummedFoldlet result = method.sum(sum);
      EXPECT_NEAR(result.direction.norm(), 1, 1e-12);
      EXPECT_NEAR(directionError(result.direction, unit(f.dirAngle)), 0, 1e-9);
      EXPECT_NEAR(result.angle, f.foldAngle, 1e-9);
    }
  }
}

TEST(FoldletSum, EveryMethodBisectsTwoSymmetricFoldlets) {
  // Two foldlets mirrored about a direction: the sum lies along the mirror direction.
  struct Case {
    double mid, spread, angle;
  };
  for (const SummationMethod& method : kMethods) {
    for (const Case& c : {Case{0.7, 0.2, 1.0}, Case{1.9, 0.4, 0.6}, Case{0.5, 0.3, 2.0}}) {
      SCOPED_TRACE(::testing::Message() << method.name << ": mid " << c.mid << ", spread " << c.spread);
      ConsoleCapture capture;
      FoldletSum sum;
      // With mid 0.7 and spread 0.2 the directions are 0.5 and 0.9, and the result must lie along
      // 0.7.
      sum.addFoldlet({c.mid - c.spread, c.angle});
      sum.addFoldlet({c.mid + c.spread, c.angle});
      const SummedFoldlet result = method.sum(sum);
      EXPECT_NEAR(directionError(result.direction, unit(c.mid)), 0, 1e-6);
      EXPECT_GT(result.angle, 0);
      // Only bounds are checked, since the methods need not agree on the angle once the directions
      // differ.
      EXPECT_LE(result.angle, c.angle + 1e-9);
    }
  }
}

TEST(FoldletSum, NonlinearSumEndsAtAStationaryPointOfTheSummedEnergy) {
  FoldletSum sum;
  sum.addFoldlet({0.2, 1.0});
  sum.addFoldlet({0.9, 0.5});
  sum.addFoldlet({0.5, -0.3});
  const SummedFoldlet result = sum.sumFoldlets(nonlinearParams());
  double g0 = 0, g1 = 0;
  // After the sum, x holds the solution as direction angle and fold angle. The gradients of the
  // single foldlets, added there, must cancel.
  for (const Foldlet& f : sum.foldlets) {
    const FoldletEnergy e = foldletEnergy(sum.x[0], sum.x[1], f);
    g0 += e.dX0;
    g1 += e.dX1;
  }
  EXPECT_LT(std::hypot(g0, g1), 1e-6);
  EXPECT_NEAR(directionError(result.direction, unit(sum.x[0])), 0, 1e-12);
  EXPECT_GT(result.angle, -pi);
  EXPECT_LE(result.angle, pi);
}

TEST(FoldletSum, NoFoldletAndOneFoldlet) {
  for (int blending : {0, 1}) {
    SCOPED_TRACE(blending);
    SheetParams params;
    params.XformBlending = blending;
    ConsoleCapture capture;
    FoldletSum sum;
    SummedFoldlet result = sum.sumFoldlets(params);
    // With nothing to sum the direction is the zero vector, not a unit vector, so callers must not
    // rely on its length.
    EXPECT_EQ(result.direction, Vec2::Zero());
    EXPECT_EQ(result.angle, 0);

    sum.addFoldlet({0.6, -1.1});
    result = sum.sumFoldlets(params);
    // Exact equality: a single foldlet is handed back as it is, sign included, even with blending
    // on, and nothing is printed.
    EXPECT_EQ(result.direction, unit(0.6));
    EXPECT_EQ(result.angle, -1.1);
    EXPECT_EQ(capture.all(), "");
  }
}

TEST(FoldletSum, LogBlendWritesOneLinePerFoldletAndTheSum) {
  SheetParams params;
  params.XformBlending = 1;
  ConsoleCapture capture;
  FoldletSum sum;
  sum.addFoldlet({0.0, pi / 2});
  sum.addFoldlet({pi / 2, pi / 3});
  sum.addFoldlet({pi / 4, pi / 6});
  sum.sumFoldlets(params);
  const std::string& out = capture.out();
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  // Angles are printed in degrees: (pi/2, pi/3) appears as 90,60.
  EXPECT_EQ(out.rfind("sum ele:0,90\nsum ele:90,60\nsum ele:45,30\nsummed:", 0), 0u) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4);
}

TEST(FoldletSum, EigenSumOfValleyFoldsKeepsDirectionAndSign) {
  FoldletSum sum;
  sum.addFoldlet({0.5, -1.0});
  sum.addFoldlet({0.5, -1.0});
  sum.addFoldlet({0.5, -0.4});
  const SummedFoldlet result = sum.eigenSumFoldlets();
  EXPECT_NEAR(directionError(result.direction, unit(0.5)), 0, 1e-9);
  // All three share one direction, so the angle is their mean: (-1.0 - 1.0 - 0.4) / 3 = -0.8.
  EXPECT_NEAR(result.angle, -0.8, 1e-9);
}

}  // namespace
}  // namespace corvane
