#pragma once
// Vector arithmetic with the system's rules for degenerate cases: a vector shorter than 1e-8
// normalises to zero, and dividing by zero gives the largest double in every component.

#include <Eigen/Core>
#include <limits>

namespace corvane {

// Length at or below which a vector counts as zero.
constexpr double kZeroTolerance = 1e-8;

// v scaled to unit length; the zero vector when |v| <= 1e-8.
template <typename Derived>
typename Derived::PlainObject normalizedOrZero(const Eigen::MatrixBase<Derived>& v) {
  const double length = v.norm();
  if (length > kZeroTolerance) return v / length;
  return Derived::PlainObject::Zero(v.rows(), v.cols());
}

// v / s; every component the largest double when s is 0.
template <typename Derived>
typename Derived::PlainObject divideOrMax(const Eigen::MatrixBase<Derived>& v, double s) {
  if (s != 0.0) return v / s;
  return Derived::PlainObject::Constant(v.rows(), v.cols(), std::numeric_limits<double>::max());
}

// The z component of the cross product of two plane vectors: positive when b turns
// counter-clockwise from a.
inline double cross2d(const Eigen::Vector2d& a, const Eigen::Vector2d& b) { return a.x() * b.y() - a.y() * b.x(); }

}  // namespace corvane
