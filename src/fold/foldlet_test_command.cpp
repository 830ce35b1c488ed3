/*
 * Prints the same pair of foldlets as combined by different summation methods, in degrees, so the
 * results can be compared side by side.
 */
#include "fold/foldlet_test_command.h"

#include <cmath>
#include <numbers>

#include "fold/foldlet_sum.h"
#include "numerics/angles.h"
#include "numerics/console.h"
#include "params/sheet_params.h"

namespace corvane {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

// Going through a unit vector lets foldletDirAngle bring any input into the half turn: 200 degrees
// is -160 to atan2 and becomes 20.
Foldlet foldletFromDegrees(double direction, double angle) {
  const double alpha = direction * kRadians;
  return Foldlet{foldletDirAngle(Vec2(std::cos(alpha), std::sin(alpha))), angle * kRadians};
}

void printSum(const char* label, const SummedFoldlet& sum) {
  double direction = std::atan2(sum.direction.y(), sum.direction.x()) * kDegreesPerRadian;
  // Shows a direction and its opposite alike: -30 prints as 150.
  if (direction < 0) direction += 180.0;
  // + 0.0 turns a negative zero into 0, so "-0" is never printed.
  console().outf("%s summed Dir = %g, Ang = %g\n", label, direction + 0.0, sum.angle * kDegreesPerRadian + 0.0);
}

}  // namespace

bool runFoldletSumTest(const SheetParams& params) {
  // A copy, because EigenSummation is switched between the calls below and the caller's settings
  // must stay as they are.
  SheetParams settings = params;
  FoldletSum sum;
  sum.addFoldlet(foldletFromDegrees(settings.alpha1, settings.theta1));
  sum.addFoldlet(foldletFromDegrees(settings.alpha2, settings.theta2));

  settings.EigenSummation = 0;
  printSum("nonliner", sum.sumFoldlets(settings));
  settings.EigenSummation = 1;
  printSum("Eigen", sum.sumFoldlets(settings));
  printSum("MatBlend", sum.blendFoldletsLog());
  printSum("DQBlend", sum.blendFoldletsDQ());
  return true;
}

}  // namespace corvane
