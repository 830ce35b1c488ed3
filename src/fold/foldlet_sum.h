#pragma once
// The foldlets that reach one vertex and the methods that combine them into one fold direction
// and one fold angle.

#include <optional>
#include <vector>

#include "fold/foldlet.h"
#include "numerics/lbfgs_minimizer.h"

namespace corvane {

struct SheetParams;

class FoldletSum {
 public:
  // Sets up the minimiser of the nonlinear summation: 2 variables, 7 correction pairs, the
  // foldlet energy, quiet.
  FoldletSum();

  // Appends a foldlet; empties the list.
  void addFoldlet(const Foldlet& foldlet) { foldlets.push_back(foldlet); }
  void clearFoldlets() { foldlets.clear(); }

  // Combines the foldlets by the method the flags of `params` choose: XformBlending gives
  // blendFoldletsLog; otherwise no foldlet gives direction (0, 0) and angle 0, one foldlet
  // itself, EigenSummation eigenSumFoldlets, and the default the nonlinear summation (at most
  // params.innerIter + 1 iterations, angle wrapped into (-pi, pi]).
  SummedFoldlet sumFoldlets(const SheetParams& params);

  // Tensor sum: the mean T of foldAngle * n n^T, n the normal of each foldlet's direction. The
  // angle is the eigenvalue of T of larger magnitude, the direction the eigenvector of the other.
  // No foldlet gives direction (0, 0) and angle 0.
  SummedFoldlet eigenSumFoldlets() const;

  // Average of the foldlets' rotations in the quaternion logarithm domain. With two or more
  // foldlets writes one "sum ele:" line per foldlet and one "summed:" line to the console. The
  // angle is a rotation angle, never negative: a valley fold comes back with the opposite direction.
  SummedFoldlet blendFoldletsLog() const;

  // Normalised average of the foldlets' rotations as dual quaternions (without sign alignment);
  // the angle is never negative, as for blendFoldletsLog. No foldlet gives direction (0, 0) and
  // angle 0.
  SummedFoldlet blendFoldletsDQ() const;

  std::vector<Foldlet> foldlets;  // in the order added
  double x[2] = {0, 0};           // variables of the nonlinear summation: direction angle, fold angle
  LbfgsMinimizer minimizer;

 private:
  // The result for fewer than two foldlets, nothing otherwise.
  std::optional<SummedFoldlet> trivialSum() const;
  SummedFoldlet nonlinearSum(int maxIter);
};

}  // namespace corvane
