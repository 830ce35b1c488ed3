// The point-set readers (readPoints, readColoredPoints) and the curvature analysis of what they
// read: the input's first byte chooses the reader (odd: with a value per point), the rest is the
// file.

#include <cmath>

#include "analysis/point_cloud.h"
#include "fuzz_support.h"

namespace {

// A normal with a NaN component fails both tests, since comparisons with NaN are false, so this
// check also rules out non-finite normals.
bool isUnitOrZero(const corvane::Vec3& v) { return v.isZero() || std::abs(v.norm() - 1) < 1e-9; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  // The reader choice needs one byte, and size - 1 would wrap around for an empty input.
  if (size == 0) return 0;
  // In a text seed, a leading '1' (byte 49) picks the coloured reader and '0' (byte 48) the plain
  // one.
  const bool coloured = data[0] % 2 == 1;
  const std::string path = fuzz::inputAsFile("points.txt", data + 1, size - 1);
  if (path.empty()) return 0;
  PointCloud cloud;
  if (!(coloured ? cloud.readColoredPoints(path) : cloud.readPoints(path))) {
    // The cloud was empty before the call, so any point here was left by the failed read.
    fuzz::require(cloud.points().empty(), "a point set that fails to read leaves the cloud alone");
    return 0;
  }
  const size_t count = cloud.points().size();
  fuzz::require(count > 0, "a point set read holds a point");
  for (const Vec3& p : cloud.points()) fuzz::require(p.allFinite(), "every point read is finite");
  fuzz::require(cloud.values().size() == (coloured ? count : 0), "a coloured set has one value per point");
  fuzz::require(cloud.givenNormals().empty() || cloud.givenNormals().size() == count,
                "a point set gives a normal to every point or to none");
  for (const Vec3& n : cloud.givenNormals()) fuzz::require(isUnitOrZero(n), "a given normal is unit or zero");
  if (coloured) return 0;

  fuzz::require(cloud.analyseCurvature(28), "a point set read can be analysed");
  for (size_t i = 0; i < count; ++i) {
    fuzz::require(isUnitOrZero(cloud.normals()[i]), "an oriented normal is unit or zero");
    fuzz::require(std::isfinite(cloud.curvMax()[i]) && std::isfinite(cloud.curvMin()[i]), "curvatures are finite");
    // Magnitudes are compared, not signed values: -3 with 2 passes, 2 with -3 aborts.
    fuzz::require(std::abs(cloud.curvMax()[i]) >= std::abs(cloud.curvMin()[i]), "k1 is the larger curvature");
    fuzz::require(cloud.dirMax()[i].allFinite() && cloud.dirMin()[i].allFinite(), "directions are finite");
    // The empty test must come first, as it guards the index; a zero normal names no side to
    // compare with.
    if (!cloud.givenNormals().empty() && !cloud.givenNormals()[i].isZero())
      fuzz::require(cloud.normals()[i].dot(cloud.givenNormals()[i]) >= 0, "a given normal names its point's side");
  }
  return 0;
}
