/*
 * Turns the arc-length intervals of a thick fold into quads and lines, either left unrolled or
 * placed piece by piece through the frames of its layout. The interleaved list from pieces() ties
 * the section together: a position in it picks the quad, the frame and the centre line alike.
 * Colours come from the unrolled x even where a quad has been moved, so a point looks the same in
 * both drawings. The helpers index the layout without checks, so the public functions first call
 * layoutMatchesOrder and give nothing when it fails.
 */
#include "view/render_thick_fold.h"

#include <Eigen/Geometry>
#include <array>
#include <numbers>

#include "thickfold/thick_fold.h"
#include "numerics/jet_colormap.h"
#include "params/render_options.h"
#include "view/render_parts.h"

namespace corvane {

namespace {

using Quad = std::array<Eigen::Vector2d, 4>;

// Neighbouring segments share a fold and each fold brings two frames, so 4 segments need 3 arcs
// per face and 6 rod points and angles. An empty order fails, because pieces() reads the first
// segment unconditionally.
bool layoutMatchesOrder(const ThickFold& fold) {
  const ThickFoldLayout& layout = fold.layout;
  const size_t n = fold.order.size(), folds = n > 0 ? n - 1 : 0;
  return n > 0 && layout.surfaceA.size() == n && layout.surfaceB.size() == n && layout.arcA.size() == folds &&
         layout.arcB.size() == folds && layout.rodPoints.size() == 2 * folds && layout.hingeAngles.size() == 2 * folds;
}

// The strip quad of a face-A and a face-B interval, unrolled.
Quad stripQuad(const ArcInterval& a, const ArcInterval& b, double t) {
  return {Eigen::Vector2d(a.start, t), Eigen::Vector2d(a.end, t), Eigen::Vector2d(b.end, 0),
          Eigen::Vector2d(b.start, 0)};
}

// Frame `entry` of the cross-section (-1 the model frame) applied to a point of a piece.
Eigen::Vector2d inFrame(const ThickFoldLayout& layout, int entry, const Eigen::Vector2d& p) {
  if (entry < 0) return p;
  // Hinge angles are in degrees. The point is turned about the frame's origin first and then
  // moved, as the other order would swing the rod point as well.
  const Eigen::Rotation2Dd turn(layout.hingeAngles[entry] * std::numbers::pi / 180);
  return layout.rodPoints[entry] + turn * p;
}

// The frame of piece `piece` in the order segment 0, fold 0, segment 1, fold 1, ...: segment 0 in
// the model frame, fold k in entry 2k, segment k + 1 in entry 2k + 1.
int frameOfPiece(int piece) { return piece - 1; }

// The pieces' intervals in the same order.
std::vector<std::pair<ArcInterval, ArcInterval>> pieces(const ThickFoldLayout& layout) {
  // Two folds give five pieces: segment 0, fold 0, segment 1, fold 1, segment 2, with frames -1,
  // 0, 1, 2 and 3.
  std::vector<std::pair<ArcInterval, ArcInterval>> out{{layout.surfaceA[0], layout.surfaceB[0]}};
  for (size_t k = 0; k < layout.arcA.size(); ++k) {
    out.emplace_back(layout.arcA[k], layout.arcB[k]);
    out.emplace_back(layout.surfaceA[k + 1], layout.surfaceB[k + 1]);
  }
  return out;
}

// Unrolled corners `quad` (for the colours) placed at `placed` (positions) as two triangles.
void addQuad(Batch& batch, const Quad& quad, const Quad& placed, double length, float z) {
  // Both triangles share the diagonal from corner 0 to corner 2.
  for (const int corner : {0, 1, 2, 0, 2, 3}) {
    batch.positions.emplace_back(float(placed[corner].x()), float(placed[corner].y()), z);
    batch.colours.push_back(jetColour(jetIndexForValue(quad[corner].x(), length)));
  }
}

Batch stripBatch(const char* pass) {
  Batch batch;
  batch.pass = pass;
  batch.primitive = Primitive::Triangles;
  return batch;
}

Batch lineBatch(const char* pass, float width, const Colour& colour) {
  Batch batch;
  batch.pass = pass;
  batch.primitive = Primitive::Lines;
  batch.style.lineWidth = width;
  batch.colour = colour;
  return batch;
}

}  // namespace

std::vector<Quad> thickFoldSectionQuads(const ThickFold& fold) {
  if (!layoutMatchesOrder(fold)) return {};
  const ThickFoldLayout& layout = fold.layout;
  std::vector<Quad> quads;
  const auto all = pieces(layout);
  for (size_t piece = 0; piece < all.size(); ++piece) {
    Quad quad = stripQuad(all[piece].first, all[piece].second, fold.thickness);
    // The cast to int matters for piece 0, whose frame is -1, the model frame.
    for (Eigen::Vector2d& corner : quad) corner = inFrame(layout, frameOfPiece(int(piece)), corner);
    quads.push_back(quad);
  }
  return quads;
}

void drawThickFoldStrip(Canvas& canvas, const ThickFold& fold) {
  if (!layoutMatchesOrder(fold)) return;
  const ThickFoldLayout& layout = fold.layout;
  Batch strip = stripBatch("thick fold strip");
  strip.style.depthTest = false;
  auto add = [&](const ArcInterval& a, const ArcInterval& b) {
    const Quad quad = stripQuad(a, b, fold.thickness);
    addQuad(strip, quad, quad, fold.length, 0.3f);
  };
  // Depth testing is off, so the folds, added after the segments, paint over them where they meet.
  for (size_t k = 0; k < layout.surfaceA.size(); ++k) add(layout.surfaceA[k], layout.surfaceB[k]);
  for (size_t k = 0; k < layout.arcA.size(); ++k) add(layout.arcA[k], layout.arcB[k]);
  canvas.draw(strip);
}

void drawThickFoldSection(Canvas& canvas, const ThickFold& fold, const RenderOptions& options) {
  if (!layoutMatchesOrder(fold)) return;
  const ThickFoldLayout& layout = fold.layout;
  const double t = fold.thickness;
  const auto all = pieces(layout);
  if (options.showColoredRod) {
    const std::vector<Quad> placed = thickFoldSectionQuads(fold);
    Batch rod = stripBatch("thick fold section");
    for (size_t piece = 0; piece < all.size(); ++piece)
      addQuad(rod, stripQuad(all[piece].first, all[piece].second, t), placed[piece], fold.length, 0);
    canvas.draw(rod);
  }
  if (options.showHinge && !layout.hingePoints.empty()) {
    Batch hinges = lineBatch("thick fold hinges", 1, Colour(0, 0, 0, 1));
    hinges.primitive = Primitive::Points;
    hinges.style.pointSize = 5;
    for (const Vec2& p : layout.hingePoints) hinges.positions.emplace_back(float(p.x()), float(p.y()), 0);
    canvas.draw(hinges);
  }
  if (!options.showRodCenterLine) return;
  auto centreLine = [&](Batch& batch, int piece) {
    const auto& [a, b] = all[piece];
    // Halfway between the faces: starts at 2 on face A and 4 on face B with thickness 1 give (3,
    // 0.5) before the frame is applied.
    const Eigen::Vector2d from = inFrame(layout, frameOfPiece(piece), {(a.start + b.start) / 2, t / 2});
    const Eigen::Vector2d to = inFrame(layout, frameOfPiece(piece), {(a.end + b.end) / 2, t / 2});
    batch.positions.emplace_back(float(from.x()), float(from.y()), 0.01f);
    batch.positions.emplace_back(float(to.x()), float(to.y()), 0.01f);
  };
  auto selected = [&](int level) {
    // A half-open range: selStart 2 with selCount 3 selects levels 2, 3 and 4. A negative selStart
    // selects nothing.
    return fold.selStart >= 0 && level >= fold.selStart && level < fold.selStart + fold.selCount;
  };
  Batch lines = lineBatch("thick fold centre line", 3, Colour(0, 0, 0, 1));
  for (size_t piece = 0; piece < all.size(); ++piece) {
    // Even pieces are segments, and order gives the level of segment piece / 2. Folds are kept in
    // the black line even between selected layers.
    const bool isSegment = piece % 2 == 0;
    if (isSegment && selected(fold.order[piece / 2])) continue;
    centreLine(lines, int(piece));
  }
  drawIfAny(canvas, lines);
  Batch chosen = lineBatch("thick fold selection", 10, Colour(0.5f, 0.5f, 0.5f, 1));
  for (int level = 0; level < fold.segmentCount(); ++level)
    if (selected(level) && level < int(fold.levelSegment.size())) {
      // Goes from level back to segment, and segment s is piece 2s. Entries outside the segment
      // range are skipped, as they would index past the pieces.
      const int segment = fold.levelSegment[level];
      if (segment >= 0 && segment < fold.segmentCount()) centreLine(chosen, 2 * segment);
    }
  drawIfAny(canvas, chosen);
}

}  // namespace corvane
