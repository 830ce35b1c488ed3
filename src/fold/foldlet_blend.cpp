#include <cmath>
#include <numbers>

#include "fold/foldlet_sum.h"
#include "numerics/angles.h"
#include "numerics/console.h"
#include "numerics/quaternion_ops.h"
#include "numerics/vector_ops.h"

namespace corvane {

namespace {

// The in-plane direction and angle of a rotation whose axis lies in the plane.
SummedFoldlet fromRotation(const Eigen::Quaterniond& q) {
  const AxisAngle axisAngle = toAxisAngle(q);
  return SummedFoldlet{normalizedOrZero(axisAngle.axis.head<2>()), axisAngle.angle};
}

}  // namespace

SummedFoldlet FoldletSum::blendFoldletsLog() const {
  if (auto trivial = trivialSum()) return *trivial;
  Eigen::Vector4d mean = Eigen::Vector4d::Zero();
  for (const Foldlet& f : foldlets) {
    console().chatterf("sum ele:%g,%g\n", f.dirAngle * kDegreesPerRadian, f.foldAngle * kDegreesPerRadian);
    mean += quaternionLog(foldletRotation(f)).coeffs();
  }
  mean /= static_cast<double>(foldlets.size());
  const SummedFoldlet result = fromRotation(quaternionExp(Eigen::Quaterniond(mean)));
  console().chatterf("summed:%g,%g\n", result.direction.x() * kDegreesPerRadian,
                     result.direction.y() * kDegreesPerRadian);
  return result;
}

SummedFoldlet FoldletSum::blendFoldletsDQ() const {
  if (foldlets.empty()) return SummedFoldlet{};
  // Pure rotations have zero dual parts, and so has their average: only the real parts count.
  Eigen::Vector4d mean = Eigen::Vector4d::Zero();
  for (const Foldlet& f : foldlets) mean += foldletRotation(f).coeffs();
  mean /= static_cast<double>(foldlets.size());
  return fromRotation(Eigen::Quaterniond(normalizedOrZero(mean)));
}

}  // namespace corvane
