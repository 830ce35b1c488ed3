#include "analysis/point_cloud.h"

#include <algorithm>
#include <optional>

#include "analysis/normal_orientation.h"
#include "mesh/local_surface_fit.h"
#include "mesh/point_list_kd_tree.h"
#include "numerics/console.h"
#include "numerics/progress.h"
#include "numerics/vector_ops.h"

namespace corvane {

namespace {

// Clouds above this size report progress while they are analysed.
constexpr size_t kProgressPoints = 100000;
constexpr size_t kProgressStride = 4096;
// The share of the work the fits take; orienting the normals takes the rest.
constexpr double kFitShare = 0.9;
// Neighbours of a point in the graph along which the normals are oriented: fewer than a fit takes,
// so the graph keeps to the surface where two sheets of a scan come close.
constexpr size_t kOrientationNeighbours = 10;

}  // namespace

// The k-nearest-neighbour tree over the cloud's points; setPoints drops it before they change.
struct PointCloud::KdTree : PointListKdTree<Vec3> {
  using PointListKdTree::PointListKdTree;
};

PointCloud::PointCloud() = default;
// Defined here rather than in the header because destroying the unique_ptr needs the complete
// KdTree type.
PointCloud::~PointCloud() = default;

void PointCloud::setPoints(std::vector<Vec3> points, std::vector<double> values, std::vector<Vec3> normals) {
  tree_.reset();
  boxMin_ = Vec3::Constant(1e20);
  boxMax_ = Vec3::Constant(-1e20);
  for (const Vec3& p : points) {
    boxMin_ = boxMin_.cwiseMin(p);
    boxMax_ = boxMax_.cwiseMax(p);
  }
  const Vec3 centre = (boxMax_ + boxMin_) / 2;
  radius_ = points.empty() ? 0 : 0.05 * (boxMax_ - boxMin_).norm();
  for (Vec3& p : points) p -= centre;
  points_ = std::move(points);
  values_ = values.size() == points_.size() ? std::move(values) : std::vector<double>();
  givenNormals_.clear();
  if (normals.size() == points_.size() &&
      std::any_of(normals.begin(), normals.end(), [](const Vec3& n) { return !normalizedOrZero(n).isZero(); })) {
    givenNormals_ = std::move(normals);
    for (Vec3& n : givenNormals_) n = normalizedOrZero(n);
  }
  normals_.clear();
  dirMin_.clear();
  dirMax_.clear();
  curvMin_.clear();
  curvMax_.clear();
}

bool PointCloud::analyseCurvature(int k) {
  if (points_.empty() || k < 1) return false;
  if (!tree_) {
    console().chatter("build pt cloud kdtree..\n");
    tree_ = std::make_unique<KdTree>(&points_);
  }
  const size_t count = points_.size();
  const size_t neighbours = std::min(static_cast<size_t>(k), count);
  const bool reportProgress = count > kProgressPoints;
  std::optional<ProgressScope> scope;
  if (reportProgress) scope.emplace("point-cloud curvature");

  std::vector<Vec3> fitted(count, Vec3::Zero()), dirMin(count, Vec3::Zero()), dirMax(count, Vec3::Zero());
  std::vector<double> curvMin(count, 0.0), curvMax(count, 0.0);
  NeighbourLists graph;
  graph.perPoint = std::min(kOrientationNeighbours + 1, neighbours);  // the point itself is among them
  graph.indices.resize(count * graph.perPoint);
  std::vector<size_t> indices(neighbours);
  std::vector<double> squaredDistances(neighbours);
  std::vector<Vec3> neighbourhood(neighbours);
  LocalSurfaceFitter fitter;
  for (size_t i = 0; i < count; ++i) {
    if (reportProgress && i % kProgressStride == 0) {
      if (progress().cancelled()) {
        console().out("curvature analysis cancelled\n");
        return false;
      }
      progress().step(kFitShare * static_cast<double>(i) / count);
    }
    const size_t found = tree_->tree.knnSearch(points_[i].data(), neighbours, indices.data(), squaredDistances.data());
    for (size_t j = 0; j < found; ++j) neighbourhood[j] = points_[indices[j]];
    for (size_t j = 0; j < graph.perPoint; ++j)
      graph.indices[i * graph.perPoint + j] =
          j < found ? static_cast<uint32_t>(indices[j]) : NeighbourLists::kNoNeighbour;
    if (!fitter.fit(points_[i], std::span<const Vec3>(neighbourhood.data(), found), radius_)) continue;
    fitted[i] = fitter.normal;
    const CCurvature curvature = fitter.principalCurvatures();
    dirMax[i] = curvature.d1;
    dirMin[i] = curvature.d2;
    curvMax[i] = curvature.k1;
    curvMin[i] = curvature.k2;
  }
  if (reportProgress) progress().step(kFitShare);

  // Each fit chose its normal's side by itself. Turning a normal over turns the fitted height
  // function over with it, which negates both curvatures and keeps their directions: so the fits
  // need not run again once the normals agree.
  std::vector<Vec3> oriented = fitted;
  std::vector<char> given;
  if (!givenNormals_.empty()) {
    given.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
      if (givenNormals_[i].isZero() || oriented[i].isZero()) continue;
      given[i] = 1;
      if (oriented[i].dot(givenNormals_[i]) < 0) oriented[i] = -oriented[i];
    }
  }
  orientNormals(points_, oriented, given, graph);
  for (size_t i = 0; i < count; ++i)
    if (oriented[i].dot(fitted[i]) < 0) {
      for (double* k : {&curvMax[i], &curvMin[i]})
        if (*k != 0) *k = -*k;  // no "-0" in the table
    }
  if (reportProgress) progress().step(1.0);
  normals_ = std::move(oriented);
  dirMin_ = std::move(dirMin);
  dirMax_ = std::move(dirMax);
  curvMin_ = std::move(curvMin);
  curvMax_ = std::move(curvMax);
  console().chatter("curvature updated\n");
  return true;
}

}  // namespace corvane
