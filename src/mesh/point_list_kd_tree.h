#pragma once
// A nanoflann k-d tree over a list of Eigen points (2-D or 3-D), the points read where they are.

#include <nanoflann.hpp>
#include <vector>

namespace corvane {

template <typename Point>
struct PointListKdTree {
  static constexpr int kDimension = Point::RowsAtCompileTime;
  struct Adaptor {
    const std::vector<Point>* points;
    size_t kdtree_get_point_count() const { return points->size(); }
    double kdtree_get_pt(size_t i, size_t dim) const { return (*points)[i][static_cast<int>(dim)]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
      return false;
    }
  };
  using Tree =
      nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Adaptor>, Adaptor, kDimension, size_t>;

  // The tree over `*points` (not owned; it must outlive the tree and stay unchanged), built at once.
  explicit PointListKdTree(const std::vector<Point>* points, size_t leafSize = 10)
      : adaptor{points}, tree(kDimension, adaptor, nanoflann::KDTreeSingleIndexAdaptorParams(leafSize)) {}
  Adaptor adaptor;
  Tree tree;
};

}  // namespace corvane
