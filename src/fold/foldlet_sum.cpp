/*
 * Picks the summation method from the settings and implements the default one, a minimisation of
 * the summed foldlet energies over x. The minimiser gets the FoldletSum itself as context, so the
 * foldlet list must not change while it runs.
 */
#include "fold/foldlet_sum.h"

#include <cmath>
#include <numbers>

#include "fold/foldlet_energy.h"
#include "numerics/angles.h"
#include "params/sheet_params.h"

namespace corvane {

namespace {

// Adds to f and g rather than assigning, so the totals are right only if both come in as zero.
void sumOfFoldletEnergies(int /*n*/, const double* x, double& f, double* g, void* context) {
  const auto& sum = *static_cast<const FoldletSum*>(context);
  for (const Foldlet& foldlet : sum.foldlets) {
    const FoldletEnergy e = foldletEnergy(x[0], x[1], foldlet);
    f += e.energy;
    g[0] += e.dX0;
    g[1] += e.dX1;
  }
}

}  // namespace

FoldletSum::FoldletSum() {
  minimizer.n = 2;
  minimizer.m = 7;
  minimizer.evaluate = sumOfFoldletEnergies;
  minimizer.verbose = false;
}

std::optional<SummedFoldlet> FoldletSum::trivialSum() const {
  if (foldlets.empty()) return SummedFoldlet{};
  if (foldlets.size() == 1) {
    const Foldlet& f = foldlets.front();
    return SummedFoldlet{Vec2(std::cos(f.dirAngle), std::sin(f.dirAngle)), f.foldAngle};
  }
  return std::nullopt;
}

SummedFoldlet FoldletSum::sumFoldlets(const SheetParams& params) {
  if (params.XformBlending) return blendFoldletsLog();
  // nonlinearSum reads the front foldlet and divides by the count, so an empty list must leave
  // here.
  if (auto trivial = trivialSum()) return *trivial;
  if (params.EigenSummation) return eigenSumFoldlets();
  return nonlinearSum(params.innerIter);
}

SummedFoldlet FoldletSum::nonlinearSum(int maxIter) {
  x[0] = foldlets.front().dirAngle;
  double angleSum = 0;
  for (const Foldlet& f : foldlets) angleSum += f.foldAngle;
  // Fold angles of 30 and 50 degrees start the search at 40.
  x[1] = angleSum / static_cast<double>(foldlets.size());
  minimizer.minimize(x, maxIter, this);
  return SummedFoldlet{Vec2(std::cos(x[0]), std::sin(x[0])), wrapAngle(x[1])};
}

}  // namespace corvane
