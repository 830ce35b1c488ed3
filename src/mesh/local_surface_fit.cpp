#include "mesh/local_surface_fit.h"

#include <Eigen/Eigenvalues>
#include <Eigen/LU>
#include <algorithm>
#include <cmath>

#include "numerics/console.h"
#include "numerics/vector_ops.h"

namespace corvane {

namespace {

using Matrix6d = Eigen::Matrix<double, 6, 6>;
using Vector6d = Eigen::Matrix<double, 6, 1>;

// Below this reciprocal condition number a system counts as singular.
constexpr double kSmallestRcond = 1e-15;
// Ridge on the quadratic terms, relative to the mean row weight (coordinates are scaled to the
// neighbourhood, so it stays the same share of the system at every size): keeps neighbourhoods
// that sample a curve rather than a patch solvable.
constexpr double kQuadraticRidge = 1e-3;

// Solves M x = rhs by LU when M's reciprocal condition exceeds kSmallestRcond.
template <int N>
bool solveWellConditioned(const Eigen::Matrix<double, N, N>& m, const Eigen::Matrix<double, N, 1>& rhs,
                          Eigen::Matrix<double, N, 1>& x) {
  const Eigen::PartialPivLU<Eigen::Matrix<double, N, N>> lu(m);
  if (!(lu.rcond() > kSmallestRcond)) return false;
  x = lu.solve(rhs);
  return x.allFinite();
}

}  // namespace

bool LocalSurfaceFitter::fit(const Vec3& query, std::span<const Vec3> neighbours, double radius,
                             const Vec3& normalHint) {
  mode = FitMode::Degenerate;
  quadratic = false;
  coefficients.fill(0);
  origin = query;
  queryFrame = Vec3::Zero();
  normal = Vec3::Zero();
  residual = 0;
  extent = 0;
  if (neighbours.empty()) {
    console().err("haven't got the MLS input!\n");
    return false;
  }
  const size_t m = neighbours.size();
  if (m == 1) {
    origin = neighbours[0];
    queryFrame = Vec3((query - origin).dot(t1), (query - origin).dot(t2), (query - origin).dot(n));
    residual = std::abs(queryFrame.z());
    return true;
  }

  // Weighted covariance around the query point.
  const double inverseSquaredRadius = radius > 0 ? 1 / (radius * radius) : 0;
  weights_.resize(m);
  Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
  double farthest = 0;
  for (size_t j = 0; j < m; ++j) {
    const Vec3 d = neighbours[j] - query;
    const double squared = d.squaredNorm();
    farthest = std::max(farthest, squared);
    weights_[j] = radius > 0 ? std::exp(-squared * inverseSquaredRadius) : 1.0;
    covariance.noalias() += weights_[j] * d * d.transpose();
  }
  extent = std::sqrt(farthest);
  covariance /= static_cast<double>(m);

  Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> eigen;
  eigen.computeDirect(covariance);
  if (eigen.info() != Eigen::Success || !eigen.eigenvalues().allFinite() || !eigen.eigenvectors().allFinite()) {
    console().err("Error eigen problem in calculating PCA domain!\n");
    return true;
  }
  const Vec3 lambda = eigen.eigenvalues();  // increasing
  // Thresholds relative to the neighbourhood, so a cloud in metres and one in microns classify alike.
  if (!(lambda[2] > 1e-14 * farthest)) return true;  // the neighbours coincide or carry no weight
  if (!(lambda[1] > 1e-10 * lambda[2])) {
    mode = FitMode::Line;
    t1 = eigen.eigenvectors().col(2).normalized();
    fitLine(neighbours);
    return true;
  }
  mode = FitMode::Surface;
  n = eigen.eigenvectors().col(0).normalized();
  t1 = (eigen.eigenvectors().col(2) - eigen.eigenvectors().col(2).dot(n) * n).normalized();
  if (normalHint.dot(n) < 0) n = -n;
  t2 = n.cross(t1);
  fitSurface(neighbours);
  return true;
}

void LocalSurfaceFitter::fitLine(std::span<const Vec3> neighbours) {
  // x, y and z as linear functions of t = (p - origin) . T1, by weighted least squares.
  Eigen::Matrix2d m = Eigen::Matrix2d::Zero();
  Eigen::Matrix<double, 2, 3> rhs = Eigen::Matrix<double, 2, 3>::Zero();
  for (size_t j = 0; j < neighbours.size(); ++j) {
    const double w2 = weights_[j] * weights_[j];
    const Eigen::Vector2d row((neighbours[j] - origin).dot(t1), 1.0);
    m.noalias() += w2 * row * row.transpose();
    rhs.noalias() += w2 * row * neighbours[j].transpose();
  }
  const Eigen::PartialPivLU<Eigen::Matrix2d> lu(m);
  if (!(lu.rcond() > kSmallestRcond)) return;
  const Eigen::Matrix<double, 2, 3> x = lu.solve(rhs);
  if (!x.allFinite()) return;
  coefficients = {x(0, 0), x(1, 0), x(0, 1), x(1, 1), x(0, 2), x(1, 2)};
  for (const Vec3& p : neighbours) {
    const double t = (p - origin).dot(t1);
    const Vec3 onLine(x(0, 0) * t + x(1, 0), x(0, 1) * t + x(1, 1), x(0, 2) * t + x(1, 2));
    residual = std::max(residual, (p - onLine).norm());
  }
}

void LocalSurfaceFitter::fitSurface(std::span<const Vec3> neighbours) {
  // Frame coordinates scaled by the neighbourhood's extent: the normal equations then have entries
  // of order one at every size.
  const double s = extent;
  const double inverse = 1 / s;
  const size_t m = neighbours.size();
  Matrix6d normalMatrix = Matrix6d::Zero();
  Vector6d rhs = Vector6d::Zero();
  double weightSum = 0;
  for (size_t j = 0; j < m; ++j) {
    const Vec3 d = (neighbours[j] - origin) * inverse;
    const double u = d.dot(t1), v = d.dot(t2), w = d.dot(n);
    const double w2 = weights_[j] * weights_[j];
    Vector6d row;
    row << u * u, u * v, v * v, u, v, 1;
    normalMatrix.noalias() += (w2 * row) * row.transpose();
    rhs.noalias() += (w2 * w) * row;
    weightSum += w2;
  }
  Vector6d x = Vector6d::Zero();
  if (m >= 6) {
    Matrix6d ridged = normalMatrix;
    ridged.diagonal().head<3>().array() += kQuadraticRidge * weightSum / static_cast<double>(m);
    quadratic = solveWellConditioned<6>(ridged, rhs, x);
  }
  if (!quadratic) {
    Eigen::Vector3d plane;
    x.setZero();
    if (solveWellConditioned<3>(normalMatrix.bottomRightCorner<3, 3>(), rhs.tail<3>(), plane)) x.tail<3>() = plane;
  }
  coefficients = {x[0] * inverse, x[1] * inverse, x[2] * inverse, x[3], x[4], x[5] * s};

  const auto& [a, b, c, dd, e, f] = coefficients;
  for (const Vec3& p : neighbours) {
    const Vec3 d = p - origin;
    const double u = d.dot(t1), v = d.dot(t2);
    residual = std::max(residual, std::abs(d.dot(n) - (f + a * u * u + b * u * v + c * v * v + dd * u + e * v)));
  }
  normal = normalizedOrZero(-dd * t1 - e * t2 + n);
}

CCurvature LocalSurfaceFitter::principalCurvatures() const {
  CCurvature result;
  if (mode != FitMode::Surface) return result;
  const auto& [a, b, c, d, e, f] = coefficients;
  const double u0 = queryFrame.x(), v0 = queryFrame.y();
  const double fu = 2 * a * u0 + b * v0 + d, fv = b * u0 + 2 * c * v0 + e;
  // First and second fundamental forms of the graph w(u, v); the principal curvatures solve
  // II x = k I x, and x in (u, v) maps to the tangent x_u (T1 + fu N) + x_v (T2 + fv N).
  Eigen::Matrix2d first, second;
  first << 1 + fu * fu, fu * fv, fu * fv, 1 + fv * fv;
  second << 2 * a, b, b, 2 * c;
  second /= std::sqrt(1 + fu * fu + fv * fv);
  const Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::Matrix2d> forms(second, first);
  if (forms.info() != Eigen::Success) return result;
  const Eigen::Vector2d k = forms.eigenvalues();
  const int larger = std::abs(k[1]) >= std::abs(k[0]) ? 1 : 0;
  result.k1 = k[larger];
  result.k2 = k[1 - larger];
  if (!(std::max(std::abs(k[0]), std::abs(k[1])) * extent > 1e-6)) return result;  // flat
  auto tangent = [&](int i) {
    const Eigen::Vector2d x = forms.eigenvectors().col(i);
    return normalizedOrZero(x.x() * (t1 + fu * n) + x.y() * (t2 + fv * n));
  };
  result.d1 = tangent(larger);
  result.d2 = tangent(1 - larger);
  return result;
}

}  // namespace corvane
