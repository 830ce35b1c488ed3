#include "sketching/sketch_edit.h"

#include <optional>

#include "meshing/patch_sheet.h"
#include "model/fold_params.h"
#include "model/scene.h"
#include "model/sewing_border.h"
#include "model/sketch_selection.h"
#include "numerics/console.h"
#include "numerics/polyline_ops.h"
#include "numerics/region_clip.h"
#include "sewing/sewing.h"
#include "sketching/polyline_follow.h"

namespace corvane {

namespace {

constexpr int kOutline = 0;
constexpr int kStroke = 1;

void setEdit(Scene& scene, int kind, int index, int point) {
  scene.editKind = kind;
  scene.editIndex = index;
  scene.editPoint = point;
}

// Setting editIndex to -1 is what makes later drag and commit calls return at once; editPreview
// and editDetails keep their contents.
void endEdit(Scene& scene) {
  setEdit(scene, -1, -1, -1);
  scene.editPolyline.clear();
  scene.editPos = Vec2::Zero();
}

// Returns the lowest index in reach, not the nearest point: with radius 2 and points at distances
// 1.5 and 0.5, in that order, the first is taken. A point exactly at the radius is out.
int firstPointWithin(const Polyline& points, const Vec2& q, double radius) {
  for (size_t k = 0; k < points.size(); ++k)
    if ((points[k] - q).squaredNorm() < radius * radius) return static_cast<int>(k);
  return -1;
}

// Picks on the outer loop: a point, else a segment. Returns the picked design position.
std::optional<Vec2> pickOutline(Scene& scene, const Polyline& loop, const Vec2& q) {
  const double r = scene.reso;
  // Points go first because each one also lies on its two segments, which would otherwise catch
  // the pick.
  if (const int j = firstPointWithin(loop, q, r / 2); j >= 0) {
    setEdit(scene, kOutline, j, -1);
    scene.editPolyline = scene.editPreview = loop;
    // Taken once from the undragged shape, so that every drag step pulls the loop back towards
    // that shape.
    scene.editDetails = detailVectors(loop, true);
    return loop[j];
  }
  const NearestSegment segment = nearestSegment(loop, q, true, (r / 2) * (r / 2));
  if (segment.index < 0) return std::nullopt;
  // Here the 0 only marks a segment pick; it is not a point index.
  setEdit(scene, kOutline, segment.index, 0);
  scene.editPolyline = loop;
  // Only segment and whole-stroke drags measure an offset from editPos; a point drag puts the
  // point on the pointer itself, so point picks leave it unset.
  scene.editPos = segment.closest;
  // The modulo serves the closing segment: in a loop of 8 points, segment 7 joins points 7 and 0.
  scene.editPreview = {loop[segment.index], loop[(segment.index + 1) % loop.size()]};
  return segment.closest;
}

// Picks on the fold strokes: a point of any stroke, else a segment. Returns the picked position.
std::optional<Vec2> pickStroke(Scene& scene, const std::vector<FoldStroke>& strokes, const Vec2& q) {
  const double r = scene.reso;
  for (size_t id = 0; id < strokes.size(); ++id) {
    const Polyline& points = strokes[id].points;
    // The point radius is half the segment radius. With reso 8, a pointer 3 away from a stroke's
    // point is too far for the point but near enough to pick a whole stroke below.
    const int k = firstPointWithin(points, q, r / 4);
    if (k < 0) continue;
    setEdit(scene, kStroke, static_cast<int>(id), k);
    scene.editPolyline = scene.editPreview = points;
    scene.editDetails = detailVectors(points, false);
    return points[k];
  }
  // A separate pass, so that a point of a later stroke wins over a segment of an earlier one.
  for (size_t id = 0; id < strokes.size(); ++id) {
    const NearestSegment segment = nearestSegment(strokes[id].points, q, false, (r / 2) * (r / 2));
    if (segment.index < 0) continue;
    setEdit(scene, kStroke, static_cast<int>(id), -1);
    scene.editPolyline = scene.editPreview = strokes[id].points;
    scene.editPos = segment.closest;
    return segment.closest;
  }
  return std::nullopt;
}

// The polyline the edit state names, when the state still fits it: the outer loop or a stroke
// with as many points as at pick time, the picked point or segment inside it, and one detail
// vector per point for point drags.
Polyline* editedPolyline(Scene& scene) {
  if (!hasSelectedPatch(scene)) return nullptr;
  const int patch = scene.selectedPatch;
  Polyline* polyline = nullptr;
  bool pointDrag = false;
  if (scene.editKind == kOutline && !scene.outlines[patch].empty()) {
    polyline = &scene.outlines[patch][0];
    if (scene.editPoint != -1 && scene.editPoint != 0) return nullptr;
    if (scene.editIndex < 0 || scene.editIndex >= static_cast<int>(polyline->size())) return nullptr;
    pointDrag = scene.editPoint == -1;
  } else if (scene.editKind == kStroke && scene.editIndex >= 0 &&
             scene.editIndex < static_cast<int>(scene.folds[patch].size())) {
    polyline = &scene.folds[patch][scene.editIndex].points;
    // A whole-stroke pick has editPoint -1 and passes this test.
    if (scene.editPoint >= static_cast<int>(polyline->size())) return nullptr;
    pointDrag = scene.editPoint >= 0;
  } else {
    return nullptr;
  }
  // Drag and commit use the live polyline's indices on the copy, so the counts must agree.
  if (scene.editPolyline.size() != polyline->size()) return nullptr;
  if (pointDrag && scene.editDetails.size() != polyline->size()) return nullptr;
  return polyline;
}

// Why the outline and holes cannot bound a patch after an edit, or "" when they can.
std::string outlineProblem(const std::vector<Polyline>& loops) {
  if (loops.empty()) return "";
  if (polylineCrossesItself(loops[0], true)) return "the outline would cross itself";
  // Holes are not compared with each other, since an edit moves only loop 0.
  for (size_t h = 1; h < loops.size(); ++h) {
    if (polylinesMeet(loops[0], true, loops[h], true)) return "the outline would meet a hole";
    // With no contact between the two loops, one point of the hole tells which side all of it is
    // on.
    if (!loops[h].empty() && !insideLoop(loops[0], loops[h].front())) return "a hole would lie outside the outline";
  }
  return "";
}

// Cuts every fold of `patch` at its outline and holes, as drawing a fold does: the parts inside
// stay, each a fold with the stroke's angle and width; a closed fold reaching out is dropped.
// Returns whether any fold changed.
bool cutFoldsToOutline(Scene& scene, int patch) {
  const auto& loops = scene.outlines[patch];
  // Collected apart from the scene's list, which is still being read by index and reference.
  std::vector<FoldStroke> kept;
  bool changed = false;
  for (size_t i = 0; i < scene.folds[patch].size(); ++i) {
    const FoldStroke& fold = scene.folds[patch][i];
    std::vector<ClippedPiece> pieces = strokePartsInRegion(fold.points, fold.closed, loops, scene.reso);
    const bool whole = pieces.size() == 1 && !pieces[0].startCut && !pieces[0].endCut;
    if (whole) {
      kept.push_back(fold);
      continue;
    }
    changed = true;
    console().errf("fold %zu of patch %d now leaves the patch: %s\n", i, patch,
                   pieces.empty() ? "dropped" : "cut at the outline");
    for (ClippedPiece& piece : pieces) {
      // Copying the fold carries over its angle and width; the normals belong to the old points
      // and are computed anew.
      FoldStroke part = fold;
      part.points = std::move(piece.points);
      updateFoldNormals(part);
      kept.push_back(std::move(part));
    }
  }
  // Fold ids can shift here: if fold 1 of three is cut in two, the old fold 2 becomes fold 3.
  if (changed) scene.folds[patch] = std::move(kept);
  return changed;
}

}  // namespace

SketchHit pickSketchPoint(Scene& scene, const Vec2& window, const SketchView& view) {
  setEdit(scene, -1, -1, -1);
  scene.editPolyline.clear();
  if (!hasSelectedPatch(scene)) return {false, window};
  const Vec2 q = view.design(window);
  const int patch = scene.selectedPatch;
  std::optional<Vec2> picked;
  // The outline goes first, so a fold end lying on it picks the outline, not the fold.
  if (!scene.outlines[patch].empty()) picked = pickOutline(scene, scene.outlines[patch][0], q);
  if (!picked) picked = pickStroke(scene, scene.folds[patch], q);
  if (!picked) return {false, window};
  return {true, view.window(*picked)};
}

bool dragSketchPoint(Scene& scene, const Vec2& window, const SketchView& view) {
  if (scene.editIndex == -1 || !hasSelectedPatch(scene)) return false;
  Polyline* polyline = editedPolyline(scene);
  // Dropping the state makes the following drag calls stop at the first test.
  if (!polyline) {
    endEdit(scene);
    return false;
  }
  const Vec2 q = view.design(window);
  scene.editPreview.clear();
  const Vec2 offset = q - scene.editPos;
  Polyline& points = *polyline;
  const int n = static_cast<int>(points.size());
  const bool closed = scene.editKind == kOutline;
  if (scene.editKind == kStroke && scene.editPoint == -1) {
    // The offset is added to the copy, not to the current points, so repeated calls do not add up:
    // pointer offsets of 3 and then 5 leave the stroke moved by 5, not 8.
    for (int i = 0; i < n; ++i) points[i] = scene.editPolyline[i] + offset;
    scene.editPreview = points;
  } else if (scene.editKind == kOutline && scene.editPoint == 0) {
    const int s = scene.editIndex, t = (scene.editIndex + 1) % n;
    points[s] = scene.editPolyline[s] + offset;
    points[t] = scene.editPolyline[t] + offset;
    scene.editPreview = {points[s], points[t]};
  } else {
    const int moved = closed ? scene.editIndex : scene.editPoint;
    // Must come before the follow step, which reads its target from this point. The other points
    // start from where the last drag call left them, not from the copy.
    points[moved] = q;
    followMovedPoint(points, scene.editDetails, moved, closed);
    scene.editPreview = points;
  }
  return true;
}

bool commitSketchEdit(Scene& scene, const SheetParams& params) {
  if (scene.editIndex == -1 || !hasSelectedPatch(scene)) return false;
  const int patch = scene.selectedPatch;
  // The patch as it was before the drag, should the edit be refused.
  std::vector<Polyline> loopsBefore = scene.outlines[patch];
  std::vector<FoldStroke> foldsBefore = scene.folds[patch];
  if (editedPolyline(scene)) {
    if (scene.editKind == kOutline) loopsBefore[0] = scene.editPolyline;
    if (scene.editKind == kStroke) foldsBefore[scene.editIndex].points = scene.editPolyline;
  }
  const auto refuse = [&](const std::string& why) {
    if (!why.empty()) console().errf("sketch edit of patch %d refused: %s\n", patch, why.c_str());
    scene.outlines[patch] = std::move(loopsBefore);
    scene.folds[patch] = std::move(foldsBefore);
    scene.graphPatch = -1;
    endEdit(scene);
    return false;
  };
  if (const std::string problem = outlineProblem(scene.outlines[patch]); !problem.empty()) return refuse(problem);
  if (cutFoldsToOutline(scene, patch)) scene.selectedFolds.clear();
  if (buildPatchSheet(scene, patch, params) <= 0) return refuse("its sheet cannot be built");
  pushFoldParams(patch, scene);
  refreshSewingBoundary(scene);
  // Seams are paired again on the new border; a patch without seams has nothing to pair.
  if (scene.sewing && !scene.sewing->seams.empty()) optimizeSewing(scene, params, "");  // no dumps
  endEdit(scene);
  return true;
}

}  // namespace corvane
