#include "numerics/best_fit_rotation.h"

#include <Eigen/Eigenvalues>

namespace corvane {

Eigen::Quaterniond bestFitRotation(const Eigen::Matrix3d& s) {
  if (s.isZero(0)) return Eigen::Quaterniond::Identity();
  const double sxx = s(0, 0), sxy = s(0, 1), sxz = s(0, 2);
  const double syx = s(1, 0), syy = s(1, 1), syz = s(1, 2);
  const double szx = s(2, 0), szy = s(2, 1), szz = s(2, 2);
  Eigen::Matrix4d n;
  n << sxx + syy + szz, syz - szy, szx - sxz, sxy - syx,  //
      syz - szy, sxx - syy - szz, sxy + syx, szx + sxz,    //
      szx - sxz, sxy + syx, -sxx + syy - szz, syz + szy,   //
      sxy - syx, szx + sxz, syz + szy, -sxx - syy + szz;
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix4d> eigen(n);
  const Eigen::Vector4d v = eigen.eigenvectors().col(3);  // eigenvalues ascend
  Eigen::Quaterniond q(v(0), v(1), v(2), v(3));
  q.normalize();
  return q;
}

Eigen::Quaterniond bestFitRotation(const std::vector<Vec3>& p, const std::vector<Vec3>& q) {
  CrossCovariance covariance;
  for (size_t k = 0; k < p.size() && k < q.size(); ++k) covariance.add(p[k], q[k]);
  return bestFitRotation(covariance.matrix());
}

}  // namespace corvane
