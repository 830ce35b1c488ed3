#pragma once
// One consistent side for the unoriented normals of a sampled surface: the normals are propagated
// along a minimum spanning tree of the nearest-neighbour graph whose edges weigh 1 - |n_i . n_j|,
// so the orientation travels first where neighbouring normals are nearly parallel and a flip
// between two neighbours is least ambiguous. The point cloud's curvature analysis signs its
// curvatures along the normals this gives.

#include <cstdint>
#include <vector>

#include "numerics/types.h"

namespace corvane {

// The nearest neighbours of every point: `perPoint` indices a point, in one flat list. Entries that
// name the point itself, or kNoNeighbour, are ignored.
struct NeighbourLists {
  static constexpr uint32_t kNoNeighbour = UINT32_MAX;
  size_t perPoint = 0;
  std::vector<uint32_t> indices;  // perPoint x the point count
};

// Turns every normal of `normals` (unit, or zero where a point has none; one per point of `points`)
// to one side, consistent along the graph `neighbours`. Points whose `given` entry is non-zero
// keep their normal's side (empty `given`: none do) and hand it on to the points the tree reaches
// from them. A connected part of the graph without such a point faces away from its centroid when
// its normals do so clearly on average (a closed surface gets outward normals, a bowl its convex
// side); a part nearly flat or as much bent one way as the other (a saddle) faces the positive
// direction of the world axis its mean normal lies closest to (a sheet in the xy-plane gets +z).
// Points without a normal are not part of the graph and stay zero. O(n k log n) for n points with
// k neighbours.
void orientNormals(const std::vector<Vec3>& points, std::vector<Vec3>& normals, const std::vector<char>& given,
                   const NeighbourLists& neighbours);

}  // namespace corvane
