// Bands with round caps (fold sketches and the drawn stroke) and the overlays in pixel space.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numerics/jet_colormap.h"
#include "view/camera_matrices.h"
#include "view/render_parts.h"

namespace corvane {

namespace {

// Blending is on because several overlays are translucent; callers that need a line width or point
// size set it on the returned batch.
Batch pixelBatch(const char* pass, Primitive primitive, const Colour& colour) {
  return overlayBatch(pass, primitive, colour, 1, true);
}

// A closed stroke shows in magenta instead of its own colour. With no width it is a plain line;
// otherwise it goes through drawBand as an open band, so it gets end caps even when closed.
void drawStroke(Canvas& canvas, const ScreenStroke& stroke) {
  if (stroke.points.empty()) return;
  const Colour colour = stroke.closed ? Colour(1, 0, 1, 1) : Colour(stroke.colour);
  if (stroke.halfWidth == 0) {
    Batch line = pixelBatch("stroke", Primitive::LineStrip, colour);
    line.style.lineWidth = 3;
    for (const Eigen::Vector2f& p : stroke.points) line.positions.emplace_back(p.x(), p.y(), 0);
    canvas.draw(line);
    return;
  }
  drawBand(canvas, "stroke", stroke.points, stroke.normals, stroke.halfWidth, false, colour);
}

// The strip through point +- halfWidth normal, z = 0.
Batch bandBatch(const std::vector<Eigen::Vector2f>& points, const std::vector<Eigen::Vector2f>& normals,
                float halfWidth, bool closed) {
  Batch band;
  band.primitive = Primitive::TriangleStrip;
  // Surplus points or normals are ignored when the two lists differ in length.
  const size_t n = std::min(points.size(), normals.size());
  // Each side keeps to its side: a normal pointing against its predecessor is turned round, else
  // the strip would twist into bow ties.
  Eigen::Vector2f previous = Eigen::Vector2f::Zero();
  // A closed band visits its first point again to join the end to the start: 3 points give 4 steps
  // and 8 vertices. The n > 0 test keeps an empty band out of the loop, where k % n would divide
  // by zero.
  for (size_t k = 0; k < n + (closed && n > 0 ? 1 : 0); ++k) {
    const size_t i = k % n;
    Eigen::Vector2f normal = normals[i];
    if (normal.dot(previous) < 0) normal = -normal;
    // A zero normal is not remembered, so the next real one is still compared with the last real
    // direction. After (0, 1), a normal (0.1, -1) has a dot product of -1 and is turned to (-0.1,
    // 1).
    if (!normal.isZero()) previous = normal;
    const Eigen::Vector2f side = halfWidth * normal;
    band.positions.emplace_back(points[i].x() + side.x(), points[i].y() + side.y(), 0);
    band.positions.emplace_back(points[i].x() - side.x(), points[i].y() - side.y(), 0);
  }
  return band;
}

// The half disc of radius r closing a band at `end`, bulging away from `neighbour`.
Batch capBatch(const Eigen::Vector2f& end, const Eigen::Vector2f& neighbour, float r) {
  Batch cap;
  cap.primitive = Primitive::TriangleFan;
  Eigen::Vector2f away = end - neighbour;
  const float length = away.norm();
  // Coincident points give no direction; +x is used rather than dividing by a length near zero.
  away = length > 1e-6f ? Eigen::Vector2f(away / length) : Eigen::Vector2f(1, 0);
  const Eigen::Vector2f side(-away.y(), away.x());
  // The arc runs from end + r side through end + r away at k = 6 to end - r side. The fan starts
  // on the rim, not at the centre, which still fills the half disc because it is convex.
  for (int k = 0; k <= 12; ++k) {
    const double t = k * std::numbers::pi / 12;
    const Eigen::Vector2f q = end + r * (float(std::cos(t)) * side + float(std::sin(t)) * away);
    cap.positions.emplace_back(q.x(), q.y(), 0);
  }
  return cap;
}

}  // namespace

// Maps x from 0 ... width to -1 ... 1 and y from 0 ... height to 1 ... -1, the negative scale
// turning y downwards. In an 800 x 600 view, pixel (400, 150) lands at (0, 0.5). A zero size
// counts as 1 to avoid a division by zero.
Eigen::Matrix4d pixelProjection(int width, int height) {
  Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
  m(0, 0) = 2.0 / std::max(width, 1);
  m(1, 1) = -2.0 / std::max(height, 1);
  m(2, 2) = -1;
  m(0, 3) = -1;
  m(1, 3) = 1;
  return m;
}

Colour jetColour(int index, float scale, float alpha) {
  // The clamp lets callers pass an index beyond either end of the map. The scale below leaves
  // alpha untouched.
  const Eigen::Vector3f& c = jetColorMap()[std::clamp(index, 0, kJetSize - 1)];
  return Colour(scale * c.x(), scale * c.y(), scale * c.z(), alpha);
}

// Adds a 7 x 7 grid of vertices and 216 indices, for a batch drawn as indexed triangles. The last
// slice repeats the first one's positions to close the seam, and the pole rows collapse to a
// point.
void appendSphere(Batch& batch, const Eigen::Vector3f& centre, float radius, const Colour& colour) {
  constexpr int kSlices = 6, kStacks = 6;
  const auto first = static_cast<std::uint32_t>(batch.positions.size());
  for (int stack = 0; stack <= kStacks; ++stack) {
    const float polar = float(std::numbers::pi) * stack / kStacks;
    for (int slice = 0; slice <= kSlices; ++slice) {
      const float azimuth = 2 * float(std::numbers::pi) * slice / kSlices;
      const Eigen::Vector3f n(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                              std::cos(polar));
      batch.positions.push_back(centre + radius * n);
      batch.normals.push_back(n);
      batch.colours.push_back(colour);
    }
  }
  // Vertices lie stack by stack, seven to a row, so at(1, 2) is first + 9.
  auto at = [first](int stack, int slice) { return first + std::uint32_t(stack * (kSlices + 1) + slice); };
  for (int stack = 0; stack < kStacks; ++stack)
    for (int slice = 0; slice < kSlices; ++slice)
      batch.indices.insert(batch.indices.end(), {at(stack, slice), at(stack + 1, slice), at(stack + 1, slice + 1),
                                                 at(stack, slice), at(stack + 1, slice + 1), at(stack, slice + 1)});
}

// With the depth test off, whatever is drawn later covers what came before, so the order of draw
// calls decides what stays visible.
Batch overlayBatch(const char* pass, Primitive primitive, const Colour& colour, float lineWidth, bool blend) {
  Batch batch;
  batch.pass = pass;
  batch.primitive = primitive;
  batch.colour = colour;
  batch.style.depthTest = false;
  batch.style.blend = blend;
  batch.style.lineWidth = lineWidth;
  return batch;
}

void drawBand(Canvas& canvas, const char* pass, const std::vector<Eigen::Vector2f>& points,
              const std::vector<Eigen::Vector2f>& normals, float halfWidth, bool closed, const Colour& colour) {
  Batch band = bandBatch(points, normals, halfWidth, closed);
  band.pass = pass;
  band.colour = colour;
  // bandBatch sets only geometry and primitive, so the blended overlay style is borrowed from a
  // temporary batch; the caps below copy it.
  band.style = overlayBatch(pass, Primitive::TriangleStrip, colour, 1, true).style;
  canvas.draw(band);
  // A closed band has no ends, and a single point has no neighbour to aim a cap away from.
  if (closed || points.size() < 2) return;
  // Each end is paired with the point next to it inside the line, so both caps bulge outwards.
  for (const auto& [end, neighbour] :
       {std::pair{points.front(), points[1]}, {points.back(), points[points.size() - 2]}}) {
    Batch cap = capBatch(end, neighbour, halfWidth);
    cap.pass = pass;
    cap.colour = colour;
    cap.style = band.style;
    canvas.draw(cap);
  }
}

// Stroke, selection rectangle, snap mark and fold cursor are drawn in that order, later ones on
// top. The viewport and matrices stay in pixel space afterwards, so anything drawn next in another
// space must set its own.
void drawOverlays(Canvas& canvas, const ViewOverlays& overlays, int width, int height) {
  canvas.setViewport({0, 0, width, height});
  canvas.setMatrices(pixelProjection(width, height), Eigen::Matrix4d::Identity());
  if (overlays.currentStroke) drawStroke(canvas, *overlays.currentStroke);
  if (overlays.hasSelectionRect) {
    Batch rect = pixelBatch("selection rectangle", Primitive::TriangleFan, Colour(1, 0, 0, 0.5f));
    const Eigen::Vector2f& a = overlays.rectCorner0;
    const Eigen::Vector2f& b = overlays.rectCorner1;
    // The corners go round the perimeter from two opposite ones, so a drag in any direction gives
    // the same rectangle.
    rect.positions = {{a.x(), a.y(), 0}, {b.x(), a.y(), 0}, {b.x(), b.y(), 0}, {a.x(), b.y(), 0}};
    canvas.draw(rect);
  }
  // A half size of zero or less means there is no snap mark.
  if (overlays.snapHalfSize > 0) {
    Batch cross = pixelBatch("snap mark", Primitive::Lines, Colour(0, 0, 0, 0.9f));
    cross.style.lineWidth = 5;
    const float s = overlays.snapHalfSize;
    const Eigen::Vector2f& c = overlays.snapPosition;
    cross.positions = {{c.x() - s, c.y(), 0}, {c.x() + s, c.y(), 0}, {c.x(), c.y() - s, 0}, {c.x(), c.y() + s, 0}};
    canvas.draw(cross);
  }
  if (overlays.hasFoldCursor) {
    // The map is indexed directly here, without jetColour's clamp, so this relies on
    // jetIndexForAngle returning an entry within it.
    const Eigen::Vector3f& jet = jetColorMap()[jetIndexForAngle(overlays.cursorAngle)];
    const Eigen::Vector2f& c = overlays.cursorCentre;
    const float r = overlays.cursorRadius;
    // A radius of exactly 0 shows the cursor as a single point of size 8 instead of a disc.
    Batch cursor = pixelBatch("fold cursor", r != 0 ? Primitive::TriangleFan : Primitive::Points,
                              Colour(jet.x(), jet.y(), jet.z(), 0.5f));
    cursor.style.pointSize = 8;
    if (r == 0) {
      cursor.positions.emplace_back(c.x(), c.y(), 0);
    } else {
      // Steps of 15 degrees; k = 24 repeats the first rim point to close the circle. With centre
      // (50, 50) and radius 10, k = 6 gives (50, 60), which is below the centre on screen.
      for (int k = 0; k <= 24; ++k) {
        const double t = k * std::numbers::pi / 12;
        cursor.positions.emplace_back(c.x() + r * float(std::cos(t)), c.y() + r * float(std::sin(t)), 0);
      }
    }
    canvas.draw(cursor);
  }
}

}  // namespace corvane
