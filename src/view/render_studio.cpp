// The studio the folded sheets are shown in: a light grey-to-white backdrop, a key, a fill and a
// rim light fixed to the eye, and a soft shadow on the ground under the design.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "view/render_parts.h"

namespace corvane {

namespace {

Light directional(const Eigen::Vector3f& towards, float diffuse, float specular) {
  return Light{towards.normalized(), Colour(diffuse, diffuse, diffuse, 1), Colour(specular, specular, specular, 1)};
}

}  // namespace

LightRig studioLights() {
  LightRig rig;
  rig.ambient = Colour(0.3f, 0.3f, 0.32f, 1);
  // Key from the left of the eye and a little above, a weak fill from the right, a rim from behind:
  // faces turned left and right of the viewer differ clearly, one turned to the viewer is mid-tone.
  rig.lights.push_back(directional(Eigen::Vector3f(-0.7f, 0.4f, 0.6f), 0.6f, 0.1f));
  rig.lights.push_back(directional(Eigen::Vector3f(0.75f, -0.05f, 0.45f), 0.15f, 0));
  rig.lights.push_back(directional(Eigen::Vector3f(0.3f, 0.5f, -0.8f), 0.35f, 0));
  return rig;
}

Colour studioBackdropColour(const Colour& clearColour, float heightFraction) {
  // White (the clear colour) at the top to a light grey at the bottom.
  const float shade = 0.8f + 0.2f * std::clamp(heightFraction, 0.0f, 1.0f);
  return Colour(clearColour.x() * shade, clearColour.y() * shade, clearColour.z() * shade, 1);
}

void drawStudioBackdrop(Canvas& canvas, const std::array<int, 4>& viewport, const Colour& clearColour) {
  canvas.setViewport(viewport);
  Eigen::Matrix4d unitSquare = Eigen::Matrix4d::Identity();
  unitSquare(0, 0) = unitSquare(1, 1) = 2;
  unitSquare(0, 3) = unitSquare(1, 3) = -1;
  canvas.setMatrices(unitSquare, Eigen::Matrix4d::Identity());
  Batch backdrop = overlayBatch("backdrop", Primitive::TriangleFan, Colour(1, 1, 1, 1));
  backdrop.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const Colour bottom = studioBackdropColour(clearColour, 0), top = studioBackdropColour(clearColour, 1);
  backdrop.colours = {bottom, bottom, top, top};
  canvas.draw(backdrop);
}

void drawGroundShadow(Canvas& canvas, const Eigen::AlignedBox3d& folded) {
  if (folded.isEmpty()) return;
  const Vec3 size = folded.sizes();
  const double extent = size.maxCoeff();
  if (!(extent > 0) || !std::isfinite(extent)) return;
  // An ellipse on the ground (the plane just below the design's lowest point, y up) over the
  // design's footprint, dark in the middle and fading out at its rim.
  const double ground = folded.min().y() - 0.01 * extent;
  const double rx = 0.55 * std::max(size.x(), 0.5 * extent), rz = 0.55 * std::max(size.z(), 0.5 * extent);
  const Vec3 centre(folded.center().x(), ground, folded.center().z());
  constexpr int kRim = 48;
  constexpr float kDarkest = 0.22f;
  Batch shadow;
  shadow.pass = "ground shadow";
  shadow.primitive = Primitive::Triangles;
  shadow.style.blend = true;
  const auto at = [&](double radius, int k) {
    const double a = 2 * std::numbers::pi * k / kRim;
    return Vec3(centre + Vec3(radius * rx * std::cos(a), 0, radius * rz * std::sin(a))).cast<float>().eval();
  };
  shadow.positions.push_back(centre.cast<float>());
  shadow.colours.emplace_back(0, 0, 0, kDarkest);
  for (int k = 0; k < kRim; ++k) {
    shadow.positions.push_back(at(0.6, k));
    shadow.colours.emplace_back(0, 0, 0, 0.8f * kDarkest);
    shadow.positions.push_back(at(1.0, k));
    shadow.colours.emplace_back(0, 0, 0, 0);
  }
  for (std::uint32_t k = 0; k < kRim; ++k) {
    const std::uint32_t inner = 1 + 2 * k, outer = inner + 1;
    const std::uint32_t nextInner = 1 + 2 * ((k + 1) % kRim), nextOuter = nextInner + 1;
    shadow.indices.insert(shadow.indices.end(),
                          {0, inner, nextInner, inner, outer, nextOuter, inner, nextOuter, nextInner});
  }
  canvas.draw(shadow);
}

}  // namespace corvane
