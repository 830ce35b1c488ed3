#pragma once
// The rotation that best maps one set of matched points onto another (Horn's closed-form
// unit-quaternion method). Every fit of the system goes through here.

#include <vector>

#include <Eigen/Geometry>

#include "numerics/types.h"

namespace corvane {

// Sum of p q^T over matched pairs (p, q), accumulated in single precision as the fits require.
// Also keeps half the weighted squared lengths of both sets, which bounds the largest eigenvalue
// of Horn's matrix from above and lets the fit start close to it.
class CrossCovariance {
 public:
  void add(const Vec3& p, const Vec3& q, double weight = 1.0) {
    const Eigen::Vector3f pf = p.cast<float>(), qf = q.cast<float>();
    const float w = static_cast<float>(weight);
    sum_ += w * pf * qf.transpose();
    halfSquares_ += 0.5f * w * (pf.squaredNorm() + qf.squaredNorm());
  }
  Eigen::Matrix3d matrix() const { return sum_.cast<double>(); }
  double halfSquaredLengths() const { return halfSquares_; }

 private:
  Eigen::Matrix3f sum_ = Eigen::Matrix3f::Zero();
  float halfSquares_ = 0;
};

// The unit quaternion of the rotation R minimising sum |R p - q|^2, from the cross-covariance
// sum p q^T: the eigenvector of the largest eigenvalue of Horn's symmetric 4 x 4 matrix. A zero
// matrix (no pairs, or all points at the origin) gives the identity.
Eigen::Quaterniond bestFitRotation(const Eigen::Matrix3d& crossCovariance);

// The same, faster for pairs that nearly fit, from the accumulated covariance.
Eigen::Quaterniond bestFitRotation(const CrossCovariance& covariance);

// The same for the pairs (p[k], q[k]) taken as they are (not centred).
Eigen::Quaterniond bestFitRotation(const std::vector<Vec3>& p, const std::vector<Vec3>& q);

}  // namespace corvane
