/*
 * Turns the scene's patches into one sheet of lines and labels. For each patch in turn,
 * buildCutPattern collects the sew and cut lines, then folds, notches and the patch label in a
 * PatchDrawing, in millimetres with y upwards. It then measures the lines, and place flips them
 * and moves them into the pattern, to the right of the patches already there. A patch that fails
 * empties the whole pattern, so no partial sheet is left.
 */
#include "cutfiles/cut_pattern.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cutfiles/cut_marks.h"
#include "cutfiles/seam_offset.h"
#include "model/fold_sense.h"
#include "model/scene.h"
#include "numerics/angles.h"
#include "numerics/console.h"
#include "numerics/polyline_ops.h"

namespace corvane {

namespace {

Polyline scaled(const Polyline& points, double unit) {
  Polyline out;
  out.reserve(points.size());
  for (const Vec2& p : points) out.push_back(unit * p);
  return out;
}

// The patch's loops in millimetres, each closed loop without its repeated first point and
// counter-clockwise: loop 0 the outline, then the holes.
std::vector<Polyline> sewLoops(const std::vector<Polyline>& outline, double unit) {
  std::vector<Polyline> loops;
  for (const Polyline& loop : outline) {
    Polyline points = scaled(loop, unit);
    // The tolerance grows with the loop's size, so a last point that differs from the first only
    // by rounding still counts as its repeat.
    const double tolerance = 1e-12 * std::max(1.0, polylineExtent(points));
    if (points.size() > 1 && (points.front() - points.back()).norm() <= tolerance) points.pop_back();
    if (points.size() < 3) continue;
    // notchMarks takes the right-hand normal of a segment as outwards, which holds only for
    // counter-clockwise loops.
    if (loopSignedArea(points) < 0) std::reverse(points.begin(), points.end());
    loops.push_back(std::move(points));
  }
  return loops;
}

// A finite design coordinate can overflow when multiplied by a large unit, so the test is made on
// the scaled loops.
bool allFinite(const std::vector<Polyline>& loops) {
  for (const Polyline& loop : loops)
    for (const Vec2& p : loop)
      if (!p.allFinite()) return false;
  return true;
}

// One patch drawn in millimetres of its own design plane (y upwards), before it is placed.
struct PatchDrawing {
  std::vector<CutPath> paths;
  std::vector<CutLabel> labels;
};

bool addCutLines(const std::vector<Polyline>& loops, double allowance, int patch, PatchDrawing& drawing) {
  for (size_t k = 0; k < loops.size(); ++k) {
    drawing.paths.push_back({CutLayer::Sew, loops[k], true, patch});
    // offsetLoop refuses a distance of 0, so without an allowance the sew line itself is copied to
    // the cut layer.
    if (allowance == 0) {
      drawing.paths.push_back({CutLayer::Cut, loops[k], true, patch});
      continue;
    }
    std::vector<Polyline> offsets;
    const OffsetSide side = k == 0 ? OffsetSide::Outside : OffsetSide::Inside;
    if (!offsetLoop(loops[k], allowance, side, offsets)) {
      console().errf("patch %d: cannot offset its %s by %g mm\n", patch, k == 0 ? "outline" : "hole", allowance);
      return false;
    }
    // Only a hole gets here, since offsetLoop reports failure when an outline yields no loop. A
    // square hole 15 mm wide vanishes at an allowance of 10 mm, more than its half width of 7.5
    // mm.
    if (offsets.empty()) {
      // The allowance closes the hole: it is still cut, on its sew line.
      console().errf(
          "warning: hole %zu of patch %d is narrower than twice the seam allowance (%g mm): cut on its sew line\n", k,
          patch, allowance);
      offsets.push_back(loops[k]);
    }
    // A hole with a narrow waist can split into several loops, each a cut path of its own.
    for (Polyline& offset : offsets) drawing.paths.push_back({CutLayer::Cut, std::move(offset), true, patch});
  }
  return true;
}

void addFoldLines(const std::vector<FoldStroke>& folds, double unit, int patch, PatchDrawing& drawing) {
  for (const FoldStroke& fold : folds) {
    if (fold.points.size() < 2) continue;
    const FoldSense sense = foldSense(fold.angle);
    if (sense == FoldSense::Flat) continue;
    const CutLayer layer = sense == FoldSense::Mountain ? CutLayer::Mountain : CutLayer::Valley;
    Polyline points = scaled(fold.points, unit);
    // The label reads the points, so it is made before they are moved into the path.
    drawing.labels.push_back(foldAngleLabel(points, fold.closed, fold.angle * kDegreesPerRadian, patch));
    drawing.paths.push_back({layer, std::move(points), fold.closed, patch});
  }
}

// The border points of patch `patch` where seams and sewing arcs end, millimetres.
Polyline notchPoints(const Scene& scene, int patch, const Polyline& outline, double unit) {
  // The arcs are scaled first because sewingArcEnds looks for their ends among the outline's
  // points, which are already in millimetres.
  std::vector<Polyline> arcs;
  if (patch < static_cast<int>(scene.sewingArcs.size()))
    for (const Polyline& arc : scene.sewingArcs[patch]) arcs.push_back(scaled(arc, unit));
  Polyline points = sewingArcEnds(arcs, outline);
  if (patch == scene.selectedPatch && scene.sewing)
    for (const Vec2& end : seamEnds(*scene.sewing)) points.push_back(unit * end);
  // Where a seam ends within 0.5 mm of a kept arc end, one notch is left, at the arc end, which
  // comes first in the list.
  return distinctPoints(points, 0.5);
}

// Moves the drawing so its lowest x lands on `left` and its highest y on `top`, flipping y.
void place(PatchDrawing& drawing, double left, double top, const Vec2& low, const Vec2& high, CutPattern& pattern) {
  // With low.x -20, high.y 50 and left and top both 10, the point (0, 30) goes to (30, 30): 0 + 20
  // + 10 across and 50 - 30 + 10 down.
  auto toSheet = [&](const Vec2& p) { return Vec2(p.x() - low.x() + left, high.y() - p.y() + top); };
  for (CutPath& path : drawing.paths) {
    for (Vec2& p : path.points) p = toSheet(p);
    pattern.paths.push_back(std::move(path));
  }
  for (CutLabel& label : drawing.labels) {
    label.at = toSheet(label.at);
    pattern.labels.push_back(std::move(label));
  }
}

}  // namespace

const char* cutLayerName(CutLayer layer) {
  switch (layer) {
    case CutLayer::Cut:
      return "cut";
    case CutLayer::Sew:
      return "sew";
    case CutLayer::Mountain:
      return "mountain";
    case CutLayer::Valley:
      return "valley";
    case CutLayer::Notch:
      return "notch";
    case CutLayer::Text:
      return "text";
  }
  return "";
}

bool buildCutPattern(const Scene& scene, const CutSettings& settings, CutPattern& pattern) {
  pattern = CutPattern{};
  const double unit = settings.unitMm, allowance = settings.allowanceMm;
  double left = kCutSheetMargin, tallest = 0;
  for (int i = 0; i < scene.patchCount(); ++i) {
    const std::vector<Polyline> loops = sewLoops(scene.outlines[i], unit);
    // A skipped patch still uses up its number: paths and labels carry the scene's index, while
    // pattern.patches counts only the drawn ones.
    if (loops.empty()) continue;
    if (!allFinite(loops)) {
      console().errf("patch %d: cannot be cut at a unit of %g mm: its size in mm is not a finite number\n", i, unit);
      pattern = CutPattern{};
      return false;
    }
    PatchDrawing drawing;
    if (!addCutLines(loops, allowance, i, drawing)) {
      pattern = CutPattern{};
      return false;
    }
    if (i < static_cast<int>(scene.folds.size())) addFoldLines(scene.folds[i], unit, i, drawing);
    for (const Vec2& at : notchPoints(scene, i, loops.front(), unit))
      for (Polyline& mark : notchMarks(at, loops, allowance))
        drawing.paths.push_back({CutLayer::Notch, mark, false, i});
    // The loops must come first: patchLabel treats the first loops.size() entries as closed and
    // the rest as open lines.
    std::vector<Polyline> avoid = loops;
    for (const CutPath& path : drawing.paths)
      if (path.layer == CutLayer::Mountain || path.layer == CutLayer::Valley) avoid.push_back(path.points);
    drawing.labels.push_back(
        patchLabel(loops, avoid, formatString("%s, patch %d, cut 1", settings.name.c_str(), i), i));

    // The bounds start inverted, so the first point sets both. They cover the paths but not the
    // extent of the label texts.
    Vec2 low = Vec2::Constant(std::numeric_limits<double>::infinity()), high = -low;
    for (const CutPath& path : drawing.paths)
      for (const Vec2& p : path.points) low = low.cwiseMin(p), high = high.cwiseMax(p);
    place(drawing, left, kCutSheetMargin, low, high, pattern);
    left += high.x() - low.x() + kCutPatchGap;
    tallest = std::max(tallest, high.y() - low.y());
    ++pattern.patches;
  }
  if (pattern.patches == 0) {
    console().err("no patch to cut\n");
    return false;
  }
  // The last patch also added a gap, which is taken off again. Patches 100 and 60 mm wide take
  // left from 10 to 120 and then 190, and the sheet is 190 - 10 + 10 = 190 mm wide.
  pattern.width = left - kCutPatchGap + kCutSheetMargin;
  pattern.height = tallest + 2 * kCutSheetMargin;
  return true;
}

bool checkFinitePattern(const CutPattern& pattern, const std::string& path) {
  // buildCutPattern tests only the scaled loops, so fold lines, notches and the sheet's size are
  // first tested here.
  bool finite = std::isfinite(pattern.width) && std::isfinite(pattern.height);
  for (const CutPath& line : pattern.paths)
    for (const Vec2& p : line.points) finite = finite && p.allFinite();
  for (const CutLabel& label : pattern.labels) finite = finite && label.at.allFinite() && std::isfinite(label.height);
  if (!finite) console().errf("%s: not written: the cut pattern has a coordinate that is not finite\n", path.c_str());
  return finite;
}

}  // namespace corvane
