// What the pattern half shows over the flat sheets: fold sketches, the working graph of the
// triangulation input, the sewing state and the sketch-edit preview.

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "fold/fold_meetings.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "model/fold_sense.h"
#include "model/scene.h"
#include "numerics/jet_colormap.h"
#include "params/render_options.h"
#include "params/sheet_params.h"
#include "view/render_parts.h"

namespace corvane {

namespace {

bool isSelectedFold(const Scene& scene, int patch, int fold) {
  // Selected fold indices count within the selected patch, so the same index in another patch is
  // not a match.
  if (patch != scene.selectedPatch) return false;
  for (int selected : scene.selectedFolds)
    if (selected == fold) return true;
  return false;
}

// The light tint a fold band is filled with: its jet colour mixed with white, opaque, so that
// crossing bands show the later one rather than a blend of both.
Colour bandTint(const Colour& jet) {
  constexpr float kJetShare = 0.35f;
  const auto mix = [](float c) { return 1 - kJetShare + kJetShare * c; };
  return Colour(mix(jet.x()), mix(jet.y()), mix(jet.z()), 1);
}

// The centre line of a fold; a valley (foldSense) dashed, so that the two read apart without colour.
void drawCentreLine(Canvas& canvas, const FoldStroke& stroke, const char* pass, const Colour& colour, float width) {
  Batch line = overlayBatch(pass, Primitive::LineStrip, colour, width, true);
  if (foldSense(stroke.angle) == FoldSense::Valley) {
    line.style.stippleFactor = 2;
    line.style.stipplePattern = 0x00FF;
  }
  for (const Vec2& p : stroke.points) line.positions.push_back(patternPoint(p, 0.0001f));
  if (stroke.closed && !stroke.points.empty()) line.positions.push_back(line.positions.front());
  canvas.draw(line);
}

// The part of the disc of `radius` about `centre` from `from` (a vector of that length) turning by
// `angle` (radians, either way), as a fan of steps of at most 15 degrees.
void appendArc(Batch& batch, const Vec2& centre, const Vec2& from, double angle) {
  const int steps = std::max(1, int(std::ceil(std::abs(angle) / (std::numbers::pi / 12))));
  const auto first = static_cast<std::uint32_t>(batch.positions.size());
  batch.positions.push_back(patternPoint(centre));
  for (int k = 0; k <= steps; ++k) {
    const double a = angle * k / steps;
    batch.positions.push_back(patternPoint(centre + Eigen::Rotation2Dd(a) * from));
    if (k > 0)
      batch.indices.insert(batch.indices.end(), {first, first + std::uint32_t(k), first + std::uint32_t(k + 1)});
  }
}

void appendSegmentQuad(Batch& batch, const Vec2& a, const Vec2& b, double radius) {
  const Vec2 along = b - a;
  const double length = along.norm();
  if (length <= 0) return;
  const Vec2 side = radius / length * Vec2(-along.y(), along.x());
  const auto first = static_cast<std::uint32_t>(batch.positions.size());
  for (const Vec2& corner : {Vec2(a + side), Vec2(b + side), Vec2(b - side), Vec2(a - side)})
    batch.positions.push_back(patternPoint(corner));
  batch.indices.insert(batch.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

}  // namespace

Batch foldBandBatch(const FoldStroke& stroke, const Colour& tint) {
  // Every point of the sheet within `width` of the centre line: a rectangle along each segment,
  // the outer wedge of the disc about each point where the line turns, and whole discs about the
  // ends of an open line. Unlike a strip through the offset points, it cannot fold over itself
  // where the line turns tighter than the band is wide.
  Batch band = overlayBatch("fold band", Primitive::Triangles, tint);
  Polyline points;
  for (const Vec2& p : stroke.points)
    if (points.empty() || (p - points.back()).norm() > 1e-12) points.push_back(p);
  const bool closed = stroke.closed && points.size() > 2;
  if (closed && (points.front() - points.back()).norm() <= 1e-12) points.pop_back();
  const double w = stroke.width;
  const size_t n = points.size();
  if (n == 1) appendArc(band, points[0], Vec2(w, 0), 2 * std::numbers::pi);
  if (n < 2) return band;
  const size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) appendSegmentQuad(band, points[i], points[(i + 1) % n], w);
  for (size_t i = 0; i < n; ++i) {
    if (!closed && (i == 0 || i + 1 == n)) {
      appendArc(band, points[i], Vec2(w, 0), 2 * std::numbers::pi);
      continue;
    }
    const Vec2 in = (points[i] - points[(i + n - 1) % n]).normalized(),
               out = (points[(i + 1) % n] - points[i]).normalized();
    const double turn = std::atan2(in.x() * out.y() - in.y() * out.x(), in.dot(out));
    if (std::abs(turn) < 1e-9) continue;
    // The wedge opens on the outer side: right of a left turn, left of a right turn.
    const Vec2 left(-in.y(), in.x());
    appendArc(band, points[i], (turn > 0 ? -w : w) * left, turn);
  }
  return band;
}

int foldSketchJetIndex(double angle, double maxBendAngDegrees) {
  // The limit is converted to radians to match the angle: 90 degrees becomes pi / 2.
  return jetIndexForAngle(angle, maxBendAngDegrees * std::numbers::pi / 180);
}

void drawFoldSketches(Canvas& canvas, const Scene& scene, const SheetParams& params, const RenderOptions& options) {
  const auto forEachStroke = [&](auto visit) {
    for (int patch = 0; patch < static_cast<int>(scene.folds.size()); ++patch)
      for (int j = 0; j < static_cast<int>(scene.folds[patch].size()); ++j) {
        const FoldStroke& stroke = scene.folds[patch][j];
        if (!stroke.points.empty())
          visit(patch, j, stroke, jetColour(foldSketchJetIndex(stroke.angle, params.maxBendAng)));
      }
  };
  // Bands under every centre line, so a line is never hidden by a band drawn after it.
  forEachStroke([&](int, int, const FoldStroke& stroke, const Colour& jet) {
    if (stroke.width > 0) canvas.draw(foldBandBatch(stroke, bandTint(jet)));
  });
  forEachStroke([&](int, int, const FoldStroke& stroke, const Colour& jet) {
    drawCentreLine(canvas, stroke, "fold line", jet, stroke.width > 0 ? 3.0f : 4.0f);
  });
  forEachStroke([&](int patch, int j, const FoldStroke& stroke, const Colour& jet) {
    if (isSelectedFold(scene, patch, j) || options.showCenterLine)
      drawCentreLine(canvas, stroke, "fold centre line", Colour(jet.x() / 2, jet.y() / 2, jet.z() / 2, 0.9f), 7);
  });
}

void drawFoldMeetings(Canvas& canvas, const SheetPatch& patch) {
  constexpr int kRingPoints = 24;
  const Colour red(1, 0, 0, 1);
  Batch points = overlayBatch("fold meeting", Primitive::Points, red);
  points.style.pointSize = 12;
  // Without a mesh there is no resolution to scale by, so the ring shrinks onto its centre and the
  // point alone marks the meeting. A reso of 0.5 gives a radius of 1.
  const float radius = patch.mesh ? float(2 * patch.mesh->reso) : 0.0f;
  for (const FoldMeeting& m : patch.foldMeetings) {
    // An error exactly at the threshold still counts as closing.
    if (m.closureError <= kClosureWarning) continue;
    const Eigen::Vector3f centre = patternPoint(m.point, 0.03f);
    points.positions.push_back(centre);
    // Each ring needs a batch of its own, since one line loop would join separate rings. The
    // centres are gathered in a single batch and drawn after all rings.
    Batch ring = overlayBatch("fold meeting ring", Primitive::LineLoop, red, 3);
    // Stops before a full turn, because the line loop adds the closing segment itself.
    for (int k = 0; k < kRingPoints; ++k) {
      const float a = float(2 * std::numbers::pi * k / kRingPoints);
      ring.positions.push_back(centre + radius * Eigen::Vector3f(std::cos(a), std::sin(a), 0));
    }
    canvas.draw(ring);
  }
  drawIfAny(canvas, points);
}

void drawWorkingGraph(Canvas& canvas, const Scene& scene) {
  if (scene.selectedPatch < 0) return;
  Batch nodes = overlayBatch("graph nodes", Primitive::Points, Colour(0, 0, 1, 1), 1);
  nodes.style.pointSize = 10;
  for (const Vec2& p : scene.graphNodes) nodes.positions.push_back(patternPoint(p, 0));
  if (!nodes.positions.empty()) canvas.draw(nodes);

  const Colour magenta(1, 0, 1, 1);
  // Draws one chain twice from the same vertices: first as a connected line, then, with the batch
  // retagged, as points on top of it. An empty chain draws nothing.
  auto drawChain = [&](const Polyline& chain, float pointSize) {
    Batch lines = overlayBatch("graph edges", Primitive::LineStrip, magenta, 3);
    for (const Vec2& p : chain) lines.positions.push_back(patternPoint(p, 0));
    if (lines.positions.empty()) return;
    canvas.draw(lines);
    lines.pass = "graph points";
    lines.primitive = Primitive::Points;
    lines.style.pointSize = pointSize;
    canvas.draw(lines);
  };
  // The graph's edge list only limits how many curves are shown; the geometry comes from the
  // curves. With 3 edges and 5 curves, the first 3 are drawn.
  for (size_t e = 0; e < scene.borderEdges.size() && e < scene.borderCurves.size(); ++e)
    drawChain(scene.borderCurves[e], 5);
  const int patch = scene.selectedPatch;
  // The selected patch may have no entry in the fold list; the nodes and border are then all that
  // is shown.
  if (patch >= static_cast<int>(scene.folds.size())) return;
  for (size_t m = 0; m < scene.foldEdges.size() && m < scene.folds[patch].size(); ++m)
    drawChain(scene.folds[patch][m].points, 3);
}

void drawSewingState(Canvas& canvas, const Scene& scene) {
  // The scene must hold a sewing state when this is called, as it is dereferenced at once.
  const SewingState& sewing = *scene.sewing;
  const int n = static_cast<int>(sewing.boundary.size());
  // An empty boundary has nothing to show, and the arcs below take remainders by n.
  if (n == 0) return;
  Batch loop = overlayBatch("sewing boundary", Primitive::LineLoop, Colour(0, 1, 1, 1), 5);
  for (const Vec2& p : sewing.boundary) loop.positions.push_back(patternPoint(p, 0.02f));
  canvas.draw(loop);
  auto drawArc = [&](int start, int end, bool forward, const Colour& colour) {
    Batch arc = overlayBatch("seam arc", Primitive::LineStrip, colour, 5);
    const int step = forward ? 1 : -1;
    // Brings any index into 0 ... n - 1, negative ones too: with n = 10, -3 becomes 7 and 12
    // becomes 2.
    int i = ((start % n) + n) % n;
    const int last = ((end % n) + n) % n;
    // Walks the boundary to the end point inclusive, across the wrap if needed: with n = 10,
    // forward from 8 to 1 visits 8, 9, 0, 1. Equal ends give a single vertex, not a full loop.
    for (int count = 0; count <= n; ++count) {
      arc.positions.push_back(patternPoint(sewing.boundary[i], 0.08f));
      if (i == last) break;
      // Adding n keeps the remainder from going negative on a backward step: from 0 it moves to n
      // - 1.
      i = (i + step + n) % n;
    }
    canvas.draw(arc);
  };
  // Both sides of a seam run along the same boundary, each in its own direction: side A in
  // magenta, side B in yellow.
  for (const Seam& seam : sewing.seams) {
    drawArc(seam.startA, seam.endA, seam.forwardA, Colour(1, 0, 1, 1));
    drawArc(seam.startB, seam.endB, seam.forwardB, Colour(1, 1, 0, 1));
  }
}

void drawSketchEdit(Canvas& canvas, const Scene& scene) {
  if (scene.editIndex == -1 || scene.selectedPatch < 0) return;
  const int previewSize = static_cast<int>(scene.editPreview.size());
  int marked = -1;
  // Which index names the marked preview point depends on the edit kind: editIndex for kind 0
  // while no editPoint is set, editPoint for kind 1. Other combinations mark nothing.
  if (scene.editKind == 0 && scene.editPoint == -1) marked = scene.editIndex;
  if (scene.editKind == 1 && scene.editPoint >= 0) marked = scene.editPoint;
  // The index may lie beyond the current preview, in which case no point is marked.
  if (marked >= 0 && marked < previewSize) {
    Batch point = overlayBatch("edit point", Primitive::Points, Colour(0, 0.8f, 0, 1), 1);
    point.style.pointSize = 10;
    point.positions.push_back(patternPoint(scene.editPreview[marked], 0.01f));
    canvas.draw(point);
  }
  // A line needs two points; the marker is drawn before this test, so a preview of one point can
  // still show it.
  if (previewSize < 2) return;
  Batch lines = overlayBatch("edit preview", Primitive::LineStrip, Colour(0.8f, 0.8f, 0, 1), 7);
  for (const Vec2& p : scene.editPreview) lines.positions.push_back(patternPoint(p, 0.01f));
  canvas.draw(lines);
}

}  // namespace corvane
