#pragma once
// The principal-curvature record of a sheet vertex. Nothing computes it yet: the records stay
// zero until a curvature estimator fills them; the principal-direction display reads them.

#include "numerics/types.h"

namespace corvane {

struct CCurvature {
  Vec3 d1 = Vec3::Zero();  // principal direction belonging to k1
  Vec3 d2 = Vec3::Zero();  // principal direction belonging to k2
  double k1 = 0;
  double k2 = 0;
};

}  // namespace corvane
