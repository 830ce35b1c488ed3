/*
 * Answers point queries on a fixed set of uv triangles. The constructor sorts the faces into a
 * uniform grid, stored as one flat face list with start offsets per cell, and builds a k-d tree
 * over the centres. A containment query looks up one cell and tests its faces by barycentric
 * weights, while a nearest query uses only the tree. Both settle ties by the lowest face index, so
 * results do not depend on the search order.
 */
#include "mesh/uv_face_index.h"

#include <algorithm>
#include <cmath>
#include <nanoflann.hpp>

#include "mesh/point_list_kd_tree.h"

namespace corvane {

// d is twice the signed area, and the numerators change sign with it, so either winding works. For
// a = (0,0), b = (1,0), c = (0,1) and p = (0.25,0.25), d is 1 and the weights are 0.5, 0.25, 0.25.
std::array<double, 3> barycentricWeights(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
  const double d = (b.y() - c.y()) * (a.x() - c.x()) + (c.x() - b.x()) * (a.y() - c.y());
  const double wa = ((b.y() - c.y()) * (p.x() - c.x()) + (c.x() - b.x()) * (p.y() - c.y())) / d;
  const double wb = ((c.y() - a.y()) * (p.x() - c.x()) + (a.x() - c.x()) * (p.y() - c.y())) / d;
  return {wa, wb, 1 - wa - wb};
}

// Only declared in the header, which keeps nanoflann out of it.
struct UvFaceIndex::CenterTree : PointListKdTree<Vec2> {
  using PointListKdTree::PointListKdTree;
};

UvFaceIndex::UvFaceIndex(std::vector<std::array<Vec2, 3>> triangles, std::vector<Vec2> centers)
    : triangles_(std::move(triangles)), centers_(std::move(centers)) {
  const int faceCount = static_cast<int>(triangles_.size());
  // Uses the member's address, because the constructor parameter has already been moved from.
  if (!centers_.empty()) centerTree_ = std::make_unique<CenterTree>(&centers_);
  if (faceCount == 0) return;

  Vec2 lo = triangles_[0][0], hi = lo;
  for (const auto& t : triangles_)
    for (const Vec2& p : t) {
      lo = lo.cwiseMin(p);
      hi = hi.cwiseMax(p);
    }
  // Leaves columns_ at 0, which makes containing() answer -1; nearestCenter() still works from the
  // tree.
  if (!lo.allFinite() || !hi.allFinite()) return;
  // About one cell per face; square cells.
  const Vec2 extent = (hi - lo).cwiseMax(1e-300);
  // A box of 8 by 2 with 4 faces gives sqrt(16 / 4) = 2, hence 4 columns and 1 row.
  cellSize_ = std::sqrt(extent.x() * extent.y() / faceCount);
  // The product can underflow to 0 when both extents are tiny; the larger extent alone then sets
  // the size.
  if (!(cellSize_ > 0)) cellSize_ = std::max(extent.x(), extent.y()) / faceCount;
  if (!(cellSize_ > 0)) cellSize_ = 1;
  // Caps columns times rows, since a very thin layout would otherwise ask for an enormous number
  // of cells along its length.
  const double maxCells = 4.0 * faceCount + 16;
  columns_ = static_cast<int>(std::clamp(std::ceil(extent.x() / cellSize_), 1.0, maxCells));
  rows_ = static_cast<int>(std::clamp(std::ceil(extent.y() / cellSize_), 1.0, maxCells / columns_));
  // After clamping, the cells must grow until the grid spans the box again in both directions.
  cellSize_ = std::max(extent.x() / columns_, extent.y() / rows_);
  lo_ = lo;

  // Covers the cells of the triangle's bounding box, so a bucket may list a face that misses the
  // cell; contains() decides. Clamping puts corners on the upper border into the last cell.
  auto cellRange = [&](const std::array<Vec2, 3>& t, int& x0, int& x1, int& y0, int& y1) {
    Vec2 a = t[0].cwiseMin(t[1]).cwiseMin(t[2]), b = t[0].cwiseMax(t[1]).cwiseMax(t[2]);
    x0 = std::clamp(static_cast<int>(std::floor((a.x() - lo_.x()) / cellSize_)), 0, columns_ - 1);
    x1 = std::clamp(static_cast<int>(std::floor((b.x() - lo_.x()) / cellSize_)), 0, columns_ - 1);
    y0 = std::clamp(static_cast<int>(std::floor((a.y() - lo_.y()) / cellSize_)), 0, rows_ - 1);
    y1 = std::clamp(static_cast<int>(std::floor((b.y() - lo_.y()) / cellSize_)), 0, rows_ - 1);
  };
  // Counts go one slot late, so that the running sum turns them into start offsets: counts 2, 0, 3
  // become 0, 2, 2, 5, and the last entry is the total.
  cellStart_.assign(static_cast<size_t>(columns_) * rows_ + 1, 0);
  int x0, x1, y0, y1;
  for (const auto& t : triangles_) {
    cellRange(t, x0, x1, y0, y1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<size_t>(y) * columns_ + x + 1];
  }
  for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  faces_.resize(cellStart_.back());
  // Write positions are a copy, because cellStart_ must keep the offsets the queries read.
  std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (int f = 0; f < faceCount; ++f) {
    cellRange(triangles_[f], x0, x1, y0, y1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) faces_[fill[static_cast<size_t>(y) * columns_ + x]++] = f;
  }
}

// Defined here, where CenterTree is complete, as the unique_ptr needs that to delete it.
UvFaceIndex::~UvFaceIndex() = default;

bool UvFaceIndex::contains(int face, const Vec2& p) const {
  const auto& t = triangles_[face];
  const auto w = barycentricWeights(p, t[0], t[1], t[2]);
  constexpr double kTolerance = -1e-12;
  return std::isfinite(w[0]) && std::isfinite(w[1]) && w[0] >= kTolerance && w[1] >= kTolerance && w[2] >= kTolerance;
}

int UvFaceIndex::containing(const Vec2& p) const {
  if (columns_ == 0 || !p.allFinite()) return -1;
  // Kept as double until the range test has passed, since converting a far-off value to int would
  // overflow.
  const double fx = std::floor((p.x() - lo_.x()) / cellSize_), fy = std::floor((p.y() - lo_.y()) / cellSize_);
  // Points just outside the box may still touch a boundary triangle within the tolerance.
  if (fx < -1 || fy < -1 || fx > columns_ || fy > rows_) return -1;
  const int x = std::clamp(static_cast<int>(fx), 0, columns_ - 1);
  const int y = std::clamp(static_cast<int>(fy), 0, rows_ - 1);
  const size_t cell = static_cast<size_t>(y) * columns_ + x;
  // Buckets hold faces in increasing index, so the first hit is the lowest index.
  for (int i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i)
    if (contains(faces_[i], p)) return faces_[i];
  return -1;
}

int UvFaceIndex::nearestCenter(const Vec2& p) const {
  if (!centerTree_ || centers_.empty() || !p.allFinite()) return -1;
  const double query[2] = {p.x(), p.y()};
  size_t nearest = 0;
  double distance = 0;
  if (centerTree_->tree.knnSearch(query, 1, &nearest, &distance) == 0) return -1;
  // Collect every centre at the same distance to return the lowest index, as a scan would.
  std::vector<std::pair<size_t, double>> ties;
  nanoflann::SearchParams params;
  params.sorted = false;
  // The radius search keeps only distances strictly below its limit, so the limit is the next
  // double above the smallest distance; otherwise the ties would be lost.
  centerTree_->tree.radiusSearch(query, std::nextafter(distance, INFINITY), ties, params);
  for (const auto& [index, d] : ties)
    if (d <= distance && index < nearest) nearest = index;
  return static_cast<int>(nearest);
}

}  // namespace corvane
