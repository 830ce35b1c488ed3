// The point cloud in the 3-D half: its points, the values of a coloured cloud as small spheres, and
// the principal directions of its curvature analysis.

#include "analysis/point_cloud.h"
#include "numerics/jet_colormap.h"
#include "params/render_options.h"
#include "view/render_parts.h"

namespace corvane {

namespace {

constexpr float kValueSphereRadius = 0.02f;

// The half of the cloud the half switches keep: x (showHalfXorY) or y tested, >= 0 (showHalfPlus)
// or <= 0.
bool isShown(const Vec3& p, const RenderOptions& options) {
  if (!options.showHalf) return true;
  const double c = options.showHalfXorY ? p.x() : p.y();
  return options.showHalfPlus ? c >= 0 : c <= 0;
}

void drawDirections(Canvas& canvas, const char* pass, const std::vector<Vec3>& points, const std::vector<Vec3>& dirs,
                    double length, const Colour& colour, const RenderOptions& options) {
  Batch lines;
  lines.pass = pass;
  lines.primitive = Primitive::Lines;
  lines.colour = colour;
  for (size_t i = 0; i < points.size() && i < dirs.size(); ++i) {
    if (!isShown(points[i], options)) continue;
    lines.positions.push_back((points[i] - length * dirs[i]).cast<float>());
    lines.positions.push_back((points[i] + length * dirs[i]).cast<float>());
  }
  canvas.draw(lines);
}

}  // namespace

void drawPointCloud(Canvas& canvas, const PointCloud& cloud, const RenderOptions& options) {
  const std::vector<Vec3>& points = cloud.points();
  if (points.empty()) return;
  Batch dots;
  dots.pass = "point cloud";
  dots.primitive = Primitive::Points;
  dots.colour = Colour(0, 0, 0, 1);
  dots.style.pointSize = 3;
  for (const Vec3& p : points)
    if (isShown(p, options)) dots.positions.push_back(p.cast<float>());
  canvas.draw(dots);

  if (!cloud.values().empty()) {
    Batch spheres;
    spheres.pass = "point values";
    spheres.style.lighting = true;
    // Entry floor(63 s) of the colour map, clamped to it; the value rule with m = 1.
    for (size_t i = 0; i < points.size() && i < cloud.values().size(); ++i)
      appendSphere(spheres, points[i].cast<float>(), kValueSphereRadius,
                   jetColour(jetIndexForValue(cloud.values()[i], 1)));
    canvas.draw(spheres);
  }

  if (cloud.dirMax().empty()) return;
  const double length = 0.1 * options.axisLen * cloud.radius();
  if (options.showFoldDirs)
    drawDirections(canvas, "point least curvature", points, cloud.dirMin(), length, Colour(0, 1, 1, 1), options);
  if (options.showFoldDir2)
    drawDirections(canvas, "point greatest curvature", points, cloud.dirMax(), length, Colour(1, 0, 1, 1), options);
}

}  // namespace corvane
