#pragma once
// The local quadratic fit of a surface sampled by points: around a query point, a frame from the
// weighted principal components of its neighbours, a weighted least-squares height function
// w = a u^2 + b u v + c v^2 + d u + e v + f over that frame, and the principal curvatures and
// directions of the fitted surface at the query point. The point cloud's curvature analysis and the
// folded sheet's curvature records both run it.

#include <array>
#include <span>
#include <vector>

#include "mesh/curvature_record.h"
#include "numerics/types.h"

namespace corvane {

enum class FitMode {
  Degenerate = 0,  // the neighbours coincide (or carry no weight): no frame
  Line = 1,        // the neighbours lie on a line: T1 only
  Surface = 2,     // a full frame T1, T2, N
};

// One neighbourhood at a time; the members describe the last fit. Its work array grows to the
// largest neighbourhood once, so one fitter serves every point of a cloud without allocating.
class LocalSurfaceFitter {
 public:
  // Fits around `query` to `neighbours` (world points; the query point itself is normally one of
  // them). Weights are exp(-|p - query|^2 / radius^2) (all 1 when radius <= 0). With a non-zero
  // `normalHint` the frame normal N is turned to its side. Six or more neighbours fit the quadratic;
  // fewer, or a quadratic system whose reciprocal condition is at most 1e-15, the plane (a = b = c
  // = 0); a plane system that fails too leaves every coefficient 0. Returns false, printing
  // "haven't got the MLS input!" on the error stream, without neighbours.
  bool fit(const Vec3& query, std::span<const Vec3> neighbours, double radius, const Vec3& normalHint = Vec3::Zero());

  // Principal curvatures (1/length, signed along N) and unit directions of the last surface fit at
  // the query point: k1, d1 the curvature of larger magnitude, k2, d2 the other. All zero for a
  // line or degenerate fit; the directions also zero where the surface is flat (both curvatures
  // below 1e-6 over the neighbourhood's size), since no direction is preferred there.
  CCurvature principalCurvatures() const;

  FitMode mode = FitMode::Degenerate;
  bool quadratic = false;  // the six-coefficient fit succeeded (false: plane fit)
  Vec3 origin = Vec3::Zero();
  Vec3 t1 = Vec3::UnitX(), t2 = Vec3::UnitY(), n = Vec3::UnitZ();  // unit, right-handed
  // a, b, c, d, e, f of the height function (Surface); for a Line the coordinate functions
  // x = a t + b, y = c t + d, z = e t + f along t = (p - origin) . T1.
  std::array<double, 6> coefficients{};
  Vec3 queryFrame = Vec3::Zero();  // (u0, v0, w0) of the query point
  Vec3 normal = Vec3::Zero();      // unit normal of the fitted surface at (u0, v0), world axes
  double residual = 0;             // largest |w - height(u, v)| over the neighbours
  double extent = 0;               // largest distance of a neighbour from the query point

 private:
  void fitLine(std::span<const Vec3> neighbours);
  void fitSurface(std::span<const Vec3> neighbours);
  std::vector<double> weights_;  // per neighbour, of the last fit
};

}  // namespace corvane
