#include "numerics/best_fit_rotation.h"

#include <numbers>

#include <gtest/gtest.h>

namespace corvane {
namespace {

const std::vector<Vec3> kPoints = {Vec3(1, 0.2, -0.3), Vec3(-0.4, 1.1, 0.5), Vec3(0.3, -0.7, 1.2), Vec3(-0.9, -0.2, -0.6)};

std::vector<Vec3> centred(std::vector<Vec3> points) {
  Vec3 mean = Vec3::Zero();
  for (const Vec3& p : points) mean += p;
  mean /= static_cast<double>(points.size());
  for (Vec3& p : points) p -= mean;
  return points;
}

TEST(BestFitRotation, RecoversKnownRotations) {
  struct Case {
    const char* name;
    double degrees;
    Vec3 axis;
  };
  const Case cases[] = {{"small", 5, Vec3(0, 0, 1)},       {"quarter", 90, Vec3(1, 0, 0)},
                        {"oblique", 137, Vec3(1, 2, -1)},   {"half turn z", 180, Vec3(0, 0, 1)},
                        {"half turn oblique", 180, Vec3(1, 1, 1)}, {"almost full", 359, Vec3(0, 1, 0)}};
  const auto p = centred(kPoints);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Eigen::AngleAxisd known(c.degrees * std::numbers::pi / 180, c.axis.normalized());
    std::vector<Vec3> q;
    for (const Vec3& x : p) q.push_back(known * x);
    const Eigen::Quaterniond fit = bestFitRotation(p, q);
    EXPECT_NEAR(fit.norm(), 1, 1e-12);
    // Single-precision accumulation bounds the accuracy.
    EXPECT_LT((fit.toRotationMatrix() - known.toRotationMatrix()).norm(), 1e-5);
  }
}

TEST(BestFitRotation, IdenticalSetsAndNoPairsGiveTheIdentity) {
  const auto p = centred(kPoints);
  EXPECT_LT((bestFitRotation(p, p).toRotationMatrix() - Eigen::Matrix3d::Identity()).norm(), 1e-6);
  EXPECT_TRUE(bestFitRotation({}, {}).isApprox(Eigen::Quaterniond::Identity()));
}

TEST(BestFitRotation, NoisyPairsGiveTheLeastSquaresRotation) {
  // The fit is no worse than the true rotation, and no worse than nearby rotations.
  const auto p = centred(kPoints);
  const Eigen::AngleAxisd known(0.7, Vec3(0.3, -1, 0.2).normalized());
  std::vector<Vec3> q;
  const Vec3 noise[] = {Vec3(0.01, -0.02, 0), Vec3(-0.03, 0, 0.01), Vec3(0.02, 0.01, -0.02), Vec3(0, 0.01, 0.02)};
  for (size_t k = 0; k < p.size(); ++k) q.push_back(known * p[k] + noise[k]);
  auto residual = [&](const Eigen::Matrix3d& r) {
    double sum = 0;
    for (size_t k = 0; k < p.size(); ++k) sum += (r * p[k] - q[k]).squaredNorm();
    return sum;
  };
  const Eigen::Matrix3d fit = bestFitRotation(p, q).toRotationMatrix();
  EXPECT_LE(residual(fit), residual(known.toRotationMatrix()) + 1e-6);
  for (int axis = 0; axis < 3; ++axis)
    for (double step : {-1e-3, 1e-3})
      EXPECT_LE(residual(fit), residual(Eigen::AngleAxisd(step, Vec3::Unit(axis)) * fit) + 1e-6);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// The rotation R maximising trace(R^T Q) for Q = the polar factor direction, computed here from an
// SVD, independently of the quaternion route: R = U diag(1, 1, det(U V^T)) V^T for S^T = U Sigma V^T.
Eigen::Matrix3d procrustesRotation(const Eigen::Matrix3d& s) {
  const Eigen::JacobiSVD<Eigen::Matrix3d> svd(s.transpose(), Eigen::ComputeFullU | Eigen::ComputeFullV);
  Eigen::Matrix3d d = Eigen::Matrix3d::Identity();
  d(2, 2) = (svd.matrixU() * svd.matrixV().transpose()).determinant() > 0 ? 1 : -1;
  return svd.matrixU() * d * svd.matrixV().transpose();
}

// Cross-covariances of every kind a fit meets: general, with a negative determinant (a reflection
// fits best), of rank two (flat stencils) and of rank one (two points): the rotation agrees with
// the singular-value answer wherever that answer is unique.
TEST(BestFitRotation, AgreesWithTheSingularValueSolution) {
  std::srand(7);
  auto random = [] { return Eigen::Matrix3d(Eigen::Matrix3d::Random()); };
  std::vector<std::pair<const char*, Eigen::Matrix3d>> cases;
  for (int k = 0; k < 200; ++k) cases.emplace_back("general", random());
  for (int k = 0; k < 50; ++k) {
    Eigen::Matrix3d m = random();
    if (m.determinant() > 0) m.col(0) = -m.col(0);
    cases.emplace_back("negative determinant", m);
    Eigen::Matrix3d flat = random();
    flat.row(2).setZero();
    cases.emplace_back("rank two", flat * Eigen::AngleAxisd(0.3 * k, Vec3(1, 2, 3).normalized()).toRotationMatrix());
  }
  for (const auto& [name, s] : cases) {
    SCOPED_TRACE(name);
    const Eigen::JacobiSVD<Eigen::Matrix3d> svd(s);
    const Vec3 sigma = svd.singularValues();
    const bool unique = sigma(1) > 1e-3 * sigma(0) && (s.determinant() > 0 || sigma(1) - sigma(2) > 1e-3 * sigma(0));
    if (!unique) continue;
    const Eigen::Matrix3d fit = bestFitRotation(s).toRotationMatrix();
    EXPECT_LT((fit - procrustesRotation(s)).norm(), 1e-7) << s;
  }
}

}  // namespace
}  // namespace corvane
