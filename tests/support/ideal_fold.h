#pragma once
// The ideal isometric soft fold, computed independently of the folding code: a straight fold line
// through `origin` along `direction` turns the flat sheet's cross-section by θ·Φ(s/σ), s the
// signed distance across the line along its left normal, Φ the standard normal distribution
// function. And the distance between two point lists after the best rigid motion of the first.

#include <Eigen/SVD>
#include <cmath>
#include <numbers>
#include <vector>

#include "numerics/types.h"

namespace corvane::testing {

class IdealFold {
 public:
  // sigma 0 is the sharp fold: the left half-plane turned by θ about the line.
  IdealFold(const Vec2& origin, const Vec2& direction, double theta, double sigma)
      : origin_(origin), along_(direction.normalized()), theta_(theta), sigma_(sigma) {}

  // Where the flat point p lies on the folded surface: the line stays in the plane z = 0.
  Vec3 operator()(const Vec2& p) const {
    const Vec2 normal(-along_.y(), along_.x());
    const double t = (p - origin_).dot(along_), s = (p - origin_).dot(normal);
    const Vec2 section = crossSection(s);
    return t * Vec3(along_.x(), along_.y(), 0) + section.x() * Vec3(normal.x(), normal.y(), 0) +
           section.y() * Vec3::UnitZ();
  }

 private:
  double turning(double s) const {
    if (sigma_ <= 0) return s > 0 ? theta_ : 0;
    return theta_ * 0.5 * std::erfc(-s / (sigma_ * std::numbers::sqrt2));
  }
  // The unit-speed curve in the (normal, z) plane from 0 to s: composite Simpson in steps of at most σ/64.
  Vec2 crossSection(double s) const {
    if (sigma_ <= 0) return s * Vec2(std::cos(turning(s)), std::sin(turning(s)));
    const int steps = 2 * static_cast<int>(std::ceil(std::abs(s) / (sigma_ / 64) / 2) + 1);
    const double h = s / steps;
    Vec2 sum = Vec2::Zero();
    for (int k = 0; k <= steps; ++k) {
      const double w = (k == 0 || k == steps) ? 1 : (k % 2 ? 4 : 2);
      const double phi = turning(k * h);
      sum += w * Vec2(std::cos(phi), std::sin(phi));
    }
    return sum * h / 3;
  }

  Vec2 origin_, along_;
  double theta_, sigma_;
};

// The largest distance between b and a moved by the rotation and translation that bring it
// nearest to b in the least-squares sense (Kabsch).
inline double rigidFitDistance(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  if (a.size() != b.size() || a.empty()) return INFINITY;
  Vec3 ca = Vec3::Zero(), cb = Vec3::Zero();
  for (size_t i = 0; i < a.size(); ++i) ca += a[i], cb += b[i];
  ca /= a.size();
  cb /= b.size();
  Eigen::Matrix3d H = Eigen::Matrix3d::Zero();
  for (size_t i = 0; i < a.size(); ++i) H += (a[i] - ca) * (b[i] - cb).transpose();
  const Eigen::JacobiSVD<Eigen::Matrix3d> svd(H, Eigen::ComputeFullU | Eigen::ComputeFullV);
  Eigen::Matrix3d D = Eigen::Matrix3d::Identity();
  D(2, 2) = (svd.matrixV() * svd.matrixU().transpose()).determinant() < 0 ? -1 : 1;
  const Eigen::Matrix3d R = svd.matrixV() * D * svd.matrixU().transpose();
  double largest = 0;
  for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, (R * (a[i] - ca) + cb - b[i]).norm());
  return largest;
}

}  // namespace corvane::testing
