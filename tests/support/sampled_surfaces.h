#pragma once
// Points sampled from surfaces whose curvatures are known in closed form, for the curvature tests
// and benchmarks: a plane (0, 0), a cylinder of radius r (1/r around it, 0 along its axis), a
// sphere of radius r (1/r both ways) and a saddle (1/r and -1/r at its centre).

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "numerics/types.h"

namespace corvane::testing {

// An orthonormal pair across `axis` (unit).
inline void crossAxes(const Vec3& axis, Vec3& e1, Vec3& e2) {
  e1 = axis.unitOrthogonal();
  e2 = axis.cross(e1);
}

// A square grid of `side` x `side` points `spacing` apart on the plane through `origin` with unit
// normal `normal`.
inline std::vector<Vec3> planeSamples(int side, double spacing, const Vec3& origin, const Vec3& normal) {
  Vec3 e1, e2;
  crossAxes(normal, e1, e2);
  std::vector<Vec3> points;
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) points.push_back(origin + spacing * (i * e1 + j * e2));
  return points;
}

// `around` points around each of `rows` circles of radius r, the circles spaced as the points on
// them, centred on the line through `origin` along the unit `axis` (axial coordinate from -half to
// +half of the length). Row j is offset by half a step every other row, as a scanner's rows are.
inline std::vector<Vec3> cylinderSamples(double r, int around, int rows, const Vec3& origin, const Vec3& axis) {
  Vec3 e1, e2;
  crossAxes(axis, e1, e2);
  const double step = 2 * std::numbers::pi / around;
  std::vector<Vec3> points;
  for (int j = 0; j < rows; ++j) {
    const double z = (j - (rows - 1) / 2.0) * step * r;
    for (int i = 0; i < around; ++i) {
      const double t = (i + 0.5 * (j % 2)) * step;
      points.push_back(origin + r * (std::cos(t) * e1 + std::sin(t) * e2) + z * axis);
    }
  }
  return points;
}

// `count` points spread evenly over the sphere of radius r about `centre` (a Fibonacci spiral).
inline std::vector<Vec3> sphereSamples(double r, int count, const Vec3& centre) {
  const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) {
    const double z = 1 - (2 * i + 1.0) / count;
    const double ring = std::sqrt(1 - z * z);
    points.push_back(centre + r * Vec3(ring * std::cos(golden * i), ring * std::sin(golden * i), z));
  }
  return points;
}

// The saddle w = (u^2 - v^2) / (2 r) over a square grid of `side` x `side` points `spacing` apart,
// centred on `origin`, in the frame (e1, e2, normal) of crossAxes(normal): u along e1, v along e2,
// w along the unit `normal`. Grid point (i, j) is entry j * side + i.
inline std::vector<Vec3> saddleSamples(double r, int side, double spacing, const Vec3& origin, const Vec3& normal) {
  Vec3 e1, e2;
  crossAxes(normal, e1, e2);
  std::vector<Vec3> points;
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      const double u = (i - (side - 1) / 2.0) * spacing, v = (j - (side - 1) / 2.0) * spacing;
      points.push_back(origin + u * e1 + v * e2 + (u * u - v * v) / (2 * r) * normal);
    }
  return points;
}

// Moves every point by a uniform random offset of up to `amount` in each coordinate (fixed seed).
inline void addNoise(std::vector<Vec3>& points, double amount, unsigned seed = 5) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> offset(-amount, amount);
  for (Vec3& p : points) p += Vec3(offset(random), offset(random), offset(random));
}

inline double angleBetweenLines(const Vec3& a, const Vec3& b) {
  return std::acos(std::min(1.0, std::abs(a.normalized().dot(b.normalized()))));
}

}  // namespace corvane::testing
