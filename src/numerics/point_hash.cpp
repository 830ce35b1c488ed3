/*
 * Files ids in cubic cells as wide as the radius, so a point within that radius of a query lies in
 * the query's cell or one of the 26 around it. insert and candidates both go through cellOf and so
 * agree on the cells and on which points to ignore.
 */
#include "numerics/point_hash.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Cell coordinates beyond this would lose integer precision; such points share the outer cells.
constexpr double kCellLimit = 4e15;

}  // namespace

PointHash::PointHash(double radius) : cell_(radius), usable_(radius > 0 && std::isfinite(radius)) {}

bool PointHash::cellOf(const Vec3& p, Key& key) const {
  if (!usable_ || !p.allFinite()) return false;
  double c[3];
  // floor keeps cells equally wide across zero: at width 0.5, -0.2 falls in cell -1 and 0.2 in
  // cell 0. Clamping comes before the integer cast, which is undefined for values out of range.
  for (int axis = 0; axis < 3; ++axis) c[axis] = std::clamp(std::floor(p[axis] / cell_), -kCellLimit, kCellLimit);
  key = Key{static_cast<int64_t>(c[0]), static_cast<int64_t>(c[1]), static_cast<int64_t>(c[2])};
  return true;
}

void PointHash::insert(const Vec3& p, int id) {
  Key key;
  if (cellOf(p, key)) cells_[key].push_back(id);
}

void PointHash::candidates(const Vec3& p, std::vector<int>& ids) const {
  Key key;
  if (!cellOf(p, key)) return;
  for (int64_t dx = -1; dx <= 1; ++dx)
    for (int64_t dy = -1; dy <= 1; ++dy)
      for (int64_t dz = -1; dz <= 1; ++dz) {
        const auto found = cells_.find(Key{key.x + dx, key.y + dy, key.z + dz});
        if (found != cells_.end()) ids.insert(ids.end(), found->second.begin(), found->second.end());
      }
}

}  // namespace corvane
