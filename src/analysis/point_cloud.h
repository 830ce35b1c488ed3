#pragma once
// A measured point set (for example a scan of a folded object) and its curvature analysis: at every
// point the directions of least and greatest curvature of a local quadratic fit to its k nearest
// neighbours. The direction of least curvature runs along the folds of the scanned object. The
// workbench holds one; the 3-D half of the view draws it.

#include <memory>
#include <string>
#include <vector>

#include "numerics/types.h"

namespace corvane {

class PointCloud {
 public:
  PointCloud();
  ~PointCloud();
  PointCloud(const PointCloud&) = delete;
  PointCloud& operator=(const PointCloud&) = delete;

  // Reads a point-set file, one point a line, numbers separated by blanks: readPoints takes
  // "x y z nx ny nz" (a point with its normal; only the normal's side is used) or "x y z" (a point
  // without one; a line with four or five numbers gives a point without a normal, words after the
  // numbers are ignored), in any mix; readColoredPoints takes "x y z s" with s in [0, 1] shown as
  // colour. Blank lines are skipped; lines without the numbers (or with a number not finite or
  // beyond +-1e15) are skipped and counted in one message. The points replace the cloud's,
  // translated so that the centre of their bounding box is the origin; values, normals,
  // directions and curvatures are cleared and the neighbour tree dropped. A file that is missing,
  // not a regular file, has a line longer than 1 MiB or holds no point prints why on the error
  // stream and returns false, leaving the cloud as it was.
  bool readPoints(const std::string& path);
  bool readColoredPoints(const std::string& path);
  // Replaces the points as the readers do (`values` and `normals` empty or one per point; a zero
  // normal is none), for clouds made in memory.
  void setPoints(std::vector<Vec3> points, std::vector<double> values = {}, std::vector<Vec3> normals = {});

  // For every point, the local fit (LocalSurfaceFitter) to its k nearest neighbours (itself
  // included; all points when there are fewer) with the weight length radius(), its normal turned
  // to one side for the whole cloud (orientNormals over the 10 nearest neighbours of every point:
  // a point's given normal names its side, the others follow along the tree; a closed surface
  // without given normals gets outward ones): fills normals, dirMin, dirMax, curvMin and curvMax.
  // Builds the neighbour tree first when there is none, printing "build pt cloud kdtree..".
  // Prints "curvature updated" when done. Clouds over 100,000 points report progress; when the
  // progress sink asks to stop, prints "curvature analysis cancelled" and returns false with the
  // previous results kept. False without points or with k < 1.
  bool analyseCurvature(int k);

  const std::vector<Vec3>& points() const { return points_; }  // centred
  const std::vector<double>& values() const { return values_; }
  // Per point, the normal the file gave (unit), zero where it gave none; empty when none did.
  const std::vector<Vec3>& givenNormals() const { return givenNormals_; }
  // Per point after an analysis, empty before: the oriented unit normal of the fitted surface
  // (zero where the fit found no surface), the principal directions of the smaller and the larger
  // curvature magnitude (unit, or zero where the fit is flat or has no surface) and those
  // curvatures (1/length). A curvature is positive where the surface bends towards the normal and
  // negative where it bends away: a sphere with outward normals has -1/radius both ways.
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec3>& dirMin() const { return dirMin_; }
  const std::vector<Vec3>& dirMax() const { return dirMax_; }
  const std::vector<double>& curvMin() const { return curvMin_; }
  const std::vector<double>& curvMax() const { return curvMax_; }
  bool analysed() const { return !points_.empty() && dirMin_.size() == points_.size(); }
  // The bounding box of the points as read (before centring); (1e20, -1e20) corners when empty.
  const Vec3& boxMin() const { return boxMin_; }
  const Vec3& boxMax() const { return boxMax_; }
  // What was subtracted from every point read.
  Vec3 centre() const { return points_.empty() ? Vec3::Zero() : Vec3((boxMax_ + boxMin_) / 2); }
  // 0.05 x the bounding-box diagonal: the weight length of the fit and the scale of the display.
  double radius() const { return radius_; }
  bool hasTree() const { return tree_ != nullptr; }

 private:
  struct KdTree;
  std::vector<Vec3> points_;
  std::vector<double> values_;
  std::vector<Vec3> givenNormals_;
  std::vector<Vec3> normals_, dirMin_, dirMax_;
  std::vector<double> curvMin_, curvMax_;
  Vec3 boxMin_ = Vec3::Constant(1e20), boxMax_ = Vec3::Constant(-1e20);
  double radius_ = 0;
  std::unique_ptr<KdTree> tree_;
};

// Writes the analysis as CSV: the header "x,y,z,k1,k2,d1x,d1y,d1z,d2x,d2y,d2z,nx,ny,nz", then one
// line per point with its coordinates as read, the curvature of larger magnitude k1 and its
// direction d1, the other, k2 and d2, and the oriented normal n along which both are signed. Fails with "no point cloud
// loaded" or "the point cloud has no curvature analysis" on the error stream, and as saveNumberText does when the file
// cannot be written.
bool writeCurvatureCsv(const PointCloud& cloud, const std::string& path);

}  // namespace corvane
