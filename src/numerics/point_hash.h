#pragma once
// A uniform hash grid over 3-D points for "which points lie within r of this one" queries, so that
// pair searches cost about one pass instead of comparing all pairs.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "numerics/types.h"

namespace corvane {

class PointHash {
 public:
  // `radius`: the largest distance the queries ask about; cells are that wide. A radius that is
  // not positive and finite makes every query return nothing.
  explicit PointHash(double radius);

  // Files point `id` at `p`. Points with non-finite coordinates are not filed.
  void insert(const Vec3& p, int id);

  // Appends to `ids` every filed id whose point lies in the cells around `p` that can hold a point
  // within `radius` of it (a superset of the true neighbours, which the caller tests exactly).
  void candidates(const Vec3& p, std::vector<int>& ids) const;

 private:
  struct Key {
    int64_t x, y, z;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return static_cast<size_t>(static_cast<uint64_t>(k.x) * 73856093u ^ static_cast<uint64_t>(k.y) * 19349663u ^
                                 static_cast<uint64_t>(k.z) * 83492791u);
    }
  };
  bool cellOf(const Vec3& p, Key& key) const;

  double cell_;
  bool usable_;
  std::unordered_map<Key, std::vector<int>, KeyHash> cells_;
};

}  // namespace corvane
