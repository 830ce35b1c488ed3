#include <cmath>
#include <numbers>

#include "fold/foldlet_sum.h"
#include "numerics/vector_ops.h"

namespace corvane {

SummedFoldlet FoldletSum::eigenSumFoldlets() const {
  if (foldlets.empty()) return SummedFoldlet{};
  double txx = 0, tyy = 0, txy = 0;
  for (const Foldlet& f : foldlets) {
    const double c = std::cos(f.dirAngle + std::numbers::pi / 2);
    const double d = std::sin(f.dirAngle + std::numbers::pi / 2);
    txx += f.foldAngle * c * c;
    tyy += f.foldAngle * d * d;
    txy += f.foldAngle * c * d;
  }
  const double count = static_cast<double>(foldlets.size());
  txx /= count;
  tyy /= count;
  txy /= count;

  const double h = (txx + tyy) / 2;
  const double discriminant = h * h - (txx * tyy - txy * txy);
  const double r = discriminant > 0 ? std::sqrt(discriminant) : 0.0;
  const double lambda1 = h + r, lambda2 = h - r;
  Vec2 e1, e2;
  if (std::abs(txy) > 1e-6) {
    e1 = Vec2(lambda1 - tyy, txy);
    e2 = Vec2(lambda2 - tyy, txy);
  } else if (txx > tyy) {
    e1 = Vec2(1, 0);
    e2 = Vec2(0, 1);
  } else {
    e1 = Vec2(0, 1);
    e2 = Vec2(1, 0);
  }
  e1 = normalizedOrZero(e1);
  e2 = normalizedOrZero(e2);
  // The dominant eigenvalue is the one of larger magnitude: for valley folds (negative angles)
  // that is lambda2, and the fold direction is the eigenvector of the other one.
  if (lambda1 > lambda2 && std::abs(lambda1) >= std::abs(lambda2)) return SummedFoldlet{e2, lambda1};
  return SummedFoldlet{e1, lambda2};
}

}  // namespace corvane
