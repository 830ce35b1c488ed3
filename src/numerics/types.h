#pragma once
// Point and polyline types shared by every module: 2-D points are in a patch's flat design
// coordinates, 3-D points in world coordinates.

#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace corvane {

using Vec2 = Eigen::Vector2d;
using Vec3 = Eigen::Vector3d;
using Polyline = std::vector<Vec2>;

}  // namespace corvane
