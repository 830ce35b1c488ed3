#pragma once
// The "testFoldletSum" command (menu Test): the four summation methods applied to two foldlets from the settings.

namespace corvane {

struct SheetParams;

// Builds two foldlets from alpha1/theta1 and alpha2/theta2 of `params` (degrees: direction and
// fold angle) and writes the nonlinear, eigen, log-blend and dual-quaternion sums to the console,
// one line each (the log blend adds its own lines). Returns true.
bool runFoldletSumTest(const SheetParams& params);

}  // namespace corvane
