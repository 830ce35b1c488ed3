#pragma once
// The rotation that best maps one set of matched points onto another (Horn's closed-form
// unit-quaternion method). Every fit of the system goes through here.

#include <vector>

#include <Eigen/Geometry>

#include "numerics/types.h"

namespace corvane {

// Sum of p q^T over matched pairs (p, q), accumulated in single precision as the fits require.
class CrossCovariance {
 public:
  void add(const Vec3& p, const Vec3& q, double weight = 1.0) {
    sum_ += static_cast<float>(weight) * p.cast<float>() * q.cast<float>().transpose();
  }
  Eigen::Matrix3d matrix() const { return sum_.cast<double>(); }

 private:
  Eigen::Matrix3f sum_ = Eigen::Matrix3f::Zero();
};

// The unit quaternion of the rotation R minimising sum |R p - q|^2, from the cross-covariance
// sum p q^T: the eigenvector of the largest eigenvalue of Horn's symmetric 4 x 4 matrix. A zero
// matrix (no pairs, or all points at the origin) gives the identity.
Eigen::Quaterniond bestFitRotation(const Eigen::Matrix3d& crossCovariance);

// The same for the pairs (p[k], q[k]) taken as they are (not centred).
Eigen::Quaterniond bestFitRotation(const std::vector<Vec3>& p, const std::vector<Vec3>& q);

}  // namespace corvane
