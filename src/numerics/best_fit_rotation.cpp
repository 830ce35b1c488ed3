#include "numerics/best_fit_rotation.h"

#include <cmath>

#include <Eigen/Eigenvalues>

namespace corvane {
namespace {

Eigen::Matrix4d hornMatrix(const Eigen::Matrix3d& s) {
  const double sxx = s(0, 0), sxy = s(0, 1), sxz = s(0, 2);
  const double syx = s(1, 0), syy = s(1, 1), syz = s(1, 2);
  const double szx = s(2, 0), szy = s(2, 1), szz = s(2, 2);
  Eigen::Matrix4d n;
  n << sxx + syy + szz, syz - szy, szx - sxz, sxy - syx,  //
      syz - szy, sxx - syy - szz, sxy + syx, szx + sxz,    //
      szx - sxz, sxy + syx, -sxx + syy - szz, syz + szy,   //
      sxy - syx, szx + sxz, syz + szy, -sxx - syy + szz;
  return n;
}

Eigen::Quaterniond toQuaternion(const Eigen::Vector4d& v) {
  Eigen::Quaterniond q(v(0), v(1), v(2), v(3));
  q.normalize();
  return q;
}

Eigen::Quaterniond largestEigenvectorBySolver(const Eigen::Matrix4d& n) {
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix4d> eigen(n);
  return toQuaternion(eigen.eigenvectors().col(3));  // eigenvalues ascend
}

// The vector orthogonal to a, b and c (the 4-D cross product); its length is the volume they span.
Eigen::Vector4d cross4(const Eigen::Vector4d& a, const Eigen::Vector4d& b, const Eigen::Vector4d& c) {
  auto minor = [&](int i, int j, int k) {
    return a(i) * (b(j) * c(k) - b(k) * c(j)) - a(j) * (b(i) * c(k) - b(k) * c(i)) + a(k) * (b(i) * c(j) - b(j) * c(i));
  };
  return Eigen::Vector4d(minor(1, 2, 3), -minor(0, 2, 3), minor(0, 1, 3), -minor(0, 1, 2));
}

// Horn's matrix is symmetric and traceless, so its characteristic polynomial is
// l^4 - 2|S|^2 l^2 - 8 det(S) l + det(N). Newton's method from an upper bound of the largest
// root (the largest eigenvalue is at most the sum of S's singular values, so at most sqrt(3)|S|)
// descends monotonically onto it; the eigenvector is then the null vector of N - l I, read from
// a 4-D cross product of its rows. Only a nearly repeated largest eigenvalue, where that
// vector is ill-determined, is left to the general eigen-solver. This is many times faster than
// the general solver, which matters as every stencil of every iteration makes one fit.
Eigen::Quaterniond largestEigenvector(const Eigen::Matrix3d& s, double upperBound) {
  if (s.isZero(0)) return Eigen::Quaterniond::Identity();
  const Eigen::Matrix4d n = hornMatrix(s);
  const double frobenius2 = s.squaredNorm();
  const double scale = std::sqrt(frobenius2);
  const double c2 = -2 * frobenius2, c1 = -8 * s.determinant(), c0 = n.determinant();
  auto characteristic = [&](double l) { return ((l * l + c2) * l + c1) * l + c0; };
  double lambda = std::sqrt(3.0) * scale;
  // A caller's bound, nudged up for rounding, is used when it lies above the root (where the
  // polynomial is positive); a poor fit leaves it below and the safe start stands.
  const double nudged = upperBound * (1 + 1e-6);
  if (nudged > 0 && nudged < lambda && characteristic(nudged) > 0) lambda = nudged;
  for (int iteration = 0; iteration < 60; ++iteration) {
    const double l2 = lambda * lambda;
    const double value = (l2 + c2) * l2 + c1 * lambda + c0;
    const double slope = 4 * l2 * lambda + 2 * c2 * lambda + c1;
    if (slope <= 0) break;
    const double step = value / slope;
    lambda -= step;
    if (std::abs(step) <= 1e-14 * scale) break;
  }
  // For the simple root l of the symmetric N, column j of the adjugate of N - l I is
  // P'(l) v_j v with v the unit eigenvector, and one of v's components is at least 1/2: the first
  // cross product of three rows longer than 0.3 P'(l) serves, usually the first one tried.
  const double l2 = lambda * lambda;
  const double slope = 4 * l2 * lambda + 2 * c2 * lambda + c1;
  if (!(slope > 1e-5 * scale * scale * scale)) return largestEigenvectorBySolver(n);
  const Eigen::Matrix4d m = n - lambda * Eigen::Matrix4d::Identity();
  const Eigen::Vector4d r0 = m.row(0), r1 = m.row(1), r2 = m.row(2), r3 = m.row(3);
  Eigen::Vector4d best = Eigen::Vector4d::Zero();
  for (int j = 0; j < 4; ++j) {
    const Eigen::Vector4d candidate = j == 0   ? cross4(r1, r2, r3)
                                      : j == 1 ? cross4(r0, r2, r3)
                                      : j == 2 ? cross4(r0, r1, r3)
                                               : cross4(r0, r1, r2);
    if (candidate.squaredNorm() > best.squaredNorm()) best = candidate;
    if (best.norm() >= 0.3 * slope) break;
  }
  const double length = best.norm();
  if (!(length > 0)) return largestEigenvectorBySolver(n);
  return toQuaternion(best / length);
}

}  // namespace

Eigen::Quaterniond bestFitRotation(const Eigen::Matrix3d& s) { return largestEigenvector(s, 0); }

Eigen::Quaterniond bestFitRotation(const CrossCovariance& covariance) {
  return largestEigenvector(covariance.matrix(), covariance.halfSquaredLengths());
}

Eigen::Quaterniond bestFitRotation(const std::vector<Vec3>& p, const std::vector<Vec3>& q) {
  CrossCovariance covariance;
  for (size_t k = 0; k < p.size() && k < q.size(); ++k) covariance.add(p[k], q[k]);
  return bestFitRotation(covariance);
}

}  // namespace corvane
