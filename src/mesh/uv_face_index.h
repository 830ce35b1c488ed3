#pragma once
// Point location over the uv triangles of a sheet: a uniform grid of face buckets answers which
// triangle contains a point, a k-d tree over the face centres answers which centre is nearest.

#include <array>
#include <memory>
#include <vector>

#include "numerics/types.h"

namespace corvane {

class UvFaceIndex {
 public:
  // `triangles`: per face its three corners' uv in circulation order; `centers`: per face the
  // point the nearest-face query measures to. Both lists have one entry per face.
  UvFaceIndex(std::vector<std::array<Vec2, 3>> triangles, std::vector<Vec2> centers);
  ~UvFaceIndex();
  UvFaceIndex(const UvFaceIndex&) = delete;
  UvFaceIndex& operator=(const UvFaceIndex&) = delete;

  // Lowest face index whose closed triangle contains `p` (with a relative tolerance of 1e-12 on
  // the barycentric weights), or -1. Degenerate triangles contain nothing.
  int containing(const Vec2& p) const;
  // Face whose centre is nearest to `p` (lowest index on ties), or -1 without faces.
  int nearestCenter(const Vec2& p) const;
  const std::array<Vec2, 3>& triangle(int face) const { return triangles_[face]; }
  size_t faceCount() const { return triangles_.size(); }

 private:
  struct CenterTree;
  bool contains(int face, const Vec2& p) const;

  std::vector<std::array<Vec2, 3>> triangles_;
  std::vector<Vec2> centers_;
  Vec2 lo_ = Vec2::Zero();
  double cellSize_ = 1;
  int columns_ = 0, rows_ = 0;
  std::vector<int> cellStart_;  // bucket of cell c: faces_[cellStart_[c] .. cellStart_[c + 1])
  std::vector<int> faces_;
  std::unique_ptr<CenterTree> centerTree_;
};

// Barycentric weights of `p` in the triangle (a, b, c); non-finite when the triangle is degenerate.
std::array<double, 3> barycentricWeights(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c);

}  // namespace corvane
