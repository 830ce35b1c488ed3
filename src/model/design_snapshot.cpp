/*
 * Copies the design out of a scene into a snapshot, tells whether two snapshots hold the same
 * design, and finds a short name for what differs between them. The capture walks the scene's
 * per-patch lists and takes the sheet's settings from its mesh. Equality is built up from strokes,
 * seams, patches and parameters. The naming code reuses those comparisons, tests roughly from the
 * coarsest change to the finest and stops at the first that fits, so an edit touching several
 * things gets one name.
 */
#include "model/design_snapshot.h"

#include <string>
#include <variant>
#include <vector>

#include "model/scene.h"
#include "params/param_table.h"

namespace corvane {

namespace {

// Values are compared exactly, with no tolerance: a point moved by a rounding error makes the
// stroke different.
bool sameStroke(const FoldStroke& a, const FoldStroke& b) {
  return a.closed == b.closed && a.angle == b.angle && a.width == b.width && a.points == b.points &&
         a.normals == b.normals;
}

// Strokes are matched by position, so a mere reordering counts as a change unless the swapped
// strokes are equal.
bool sameStrokes(const std::vector<FoldStroke>& a, const std::vector<FoldStroke>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!sameStroke(a[i], b[i])) return false;
  return true;
}

bool sameSeam(const Seam& a, const Seam& b) {
  return a.startA == b.startA && a.endA == b.endA && a.forwardA == b.forwardA && a.startB == b.startB &&
         a.endB == b.endB && a.forwardB == b.forwardB;
}

bool sameSeams(const std::vector<Seam>& a, const std::vector<Seam>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!sameSeam(a[i], b[i])) return false;
  return true;
}

// What changed on fold lists of equal length.
std::string describeFoldChange(const std::vector<FoldStroke>& before, const std::vector<FoldStroke>& after) {
  // The flags gather over the whole list: a new angle on fold 0 and a new width on fold 2 together
  // give "change folds". The loop indexes `after` by the length of `before`, hence the need for
  // equal lengths.
  bool angle = false, width = false, shape = false;
  for (size_t i = 0; i < before.size(); ++i) {
    angle = angle || before[i].angle != after[i].angle;
    width = width || before[i].width != after[i].width;
    shape = shape || before[i].closed != after[i].closed || before[i].points != after[i].points ||
            before[i].normals != after[i].normals;
  }
  if (shape) return "edit fold";
  if (angle && width) return "change folds";
  // The caller has already found the lists different, so with shape and angle unchanged the width
  // must have changed.
  return angle ? "change fold angle" : "change fold width";
}

std::string describePatchChange(const PatchRecord& before, const PatchRecord& after) {
  if (after.outline.size() > before.outline.size()) return "add hole";
  if (after.outline.size() < before.outline.size()) return "delete hole";
  const bool outline = after.outline != before.outline;
  if (after.folds.size() > before.folds.size()) return outline ? "edit sketch" : "add fold";
  // Going from 3 folds to 1 gives 2, "delete folds"; from 3 to 2 gives 1, "delete fold". The
  // unsigned subtraction cannot wrap, since `before` is the longer list in this branch.
  if (after.folds.size() < before.folds.size())
    return before.folds.size() - after.folds.size() > 1 ? "delete folds" : "delete fold";
  if (!sameStrokes(before.folds, after.folds)) return outline ? "edit sketch" : describeFoldChange(before.folds, after.folds);
  if (outline) return "edit outline";
  if (after.sewingArcs.size() > before.sewingArcs.size()) return "sew";
  if (after.sewingArcs != before.sewingArcs) return "change sewing";
  if (after.reso != before.reso || after.hasSheet != before.hasSheet) return "change resolution";
  if (after.baseGrid != before.baseGrid) return "change base grid";
  // Reached by elimination: the anisotropy lengths are all that samePatch compares and the tests
  // above do not. A field added to samePatch needs its own test here, or its change would be named
  // as anisotropy.
  return "change anisotropy";
}

// The first parameter changed, by its label; the angle and width of new folds together, as picking
// them from a fold sets them, as "pick fold parameters".
std::string describeParamChange(const SheetParams& before, const SheetParams& after) {
  std::vector<std::string> labels;
  for (const ParamInfo& row : paramTable()) {
    // A row whose field is neither a double nor an int member is never marked as different; if
    // nothing else changed, the general name below is used.
    bool differs = false;
    if (const auto* d = std::get_if<double SheetParams::*>(&row.field)) differs = before.**d != after.**d;
    if (const auto* i = std::get_if<int SheetParams::*>(&row.field)) differs = before.**i != after.**i;
    if (differs) labels.push_back(row.label);
  }
  if (labels.empty()) return "change parameters";
  const bool foldParams = before.currentFoldAngle != after.currentFoldAngle &&
                          before.currentFoldWidth != after.currentFoldWidth;
  // Angle and width plus a third changed row make three labels, so the name falls back to the
  // first label in table order.
  return labels.size() == 2 && foldParams ? "pick fold parameters" : "set " + labels.front();
}

size_t polylineBytes(const Polyline& line) { return line.size() * sizeof(Vec2); }

}  // namespace

DesignSnapshot captureDesign(const Scene& scene, const SheetParams& params) {
  DesignSnapshot design;
  const int count = scene.patchCount();
  design.patches.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    PatchRecord& patch = design.patches[static_cast<size_t>(i)];
    patch.outline = scene.outlines[i];
    if (i < static_cast<int>(scene.folds.size())) patch.folds = scene.folds[i];
    if (i < static_cast<int>(scene.sewingArcs.size())) patch.sewingArcs = scene.sewingArcs[i];
    const CSheetMesh* mesh = i < static_cast<int>(scene.meshes.size()) ? scene.meshes[i].get() : nullptr;
    // A patch without a mesh keeps the record's defaults for the sheet fields.
    if (!mesh) continue;
    patch.hasSheet = true;
    patch.reso = mesh->reso;
    patch.patternAnisoLength = mesh->patternAnisoLength;
    patch.widthAnisoLength = mesh->widthAnisoLength;
    // Copied by value, so the snapshot does not depend on the mesh or its grid staying alive.
    if (mesh->baseGrid) patch.baseGrid = *mesh->baseGrid;  // the grid the sheet rests on
  }
  design.reso = scene.reso;
  if (scene.sewing) {
    design.hasSewing = true;
    design.seams = scene.sewing->seams;
    design.seamEdgeWeights = scene.sewing->edgeWeights;
  }
  design.params = params;
  design.selectedPatch = scene.selectedPatch;
  design.selectedFolds = scene.selectedFolds;
  return design;
}

bool samePatch(const PatchRecord& a, const PatchRecord& b) {
  return a.outline == b.outline && sameStrokes(a.folds, b.folds) && a.sewingArcs == b.sewingArcs &&
         a.hasSheet == b.hasSheet && a.reso == b.reso && a.patternAnisoLength == b.patternAnisoLength &&
         a.widthAnisoLength == b.widthAnisoLength && a.baseGrid == b.baseGrid;
}

// The two tool fields are levelled on a copy before the full comparison, so switching tools alone
// is no design change.
bool sameParams(const SheetParams& a, const SheetParams& b) {
  SheetParams withoutTools = b;
  withoutTools.pickParam = a.pickParam;
  withoutTools.paramBrush = a.paramBrush;
  return a == withoutTools;
}

// The selected patch and folds are captured but not compared: two designs that differ just in
// selection are the same.
bool sameDesign(const DesignSnapshot& a, const DesignSnapshot& b) {
  if (a.patches.size() != b.patches.size()) return false;
  for (size_t i = 0; i < a.patches.size(); ++i)
    if (!samePatch(a.patches[i], b.patches[i])) return false;
  return a.reso == b.reso && a.hasSewing == b.hasSewing && sameSeams(a.seams, b.seams) &&
         a.seamEdgeWeights == b.seamEdgeWeights && sameParams(a.params, b.params);
}

std::string describeDesignChange(const DesignSnapshot& before, const DesignSnapshot& after) {
  if (after.patches.size() > before.patches.size()) return "draw outline";
  // Tested before the smaller count, so deleting the sole patch is also named "clear".
  if (after.patches.empty() && !before.patches.empty()) return "clear";
  if (after.patches.size() < before.patches.size()) return "delete patch";
  // Both lists have equal length by now, which makes the shared index valid. The first differing
  // patch gives the name, even if later ones changed too.
  for (size_t i = 0; i < after.patches.size(); ++i)
    if (!samePatch(before.patches[i], after.patches[i])) return describePatchChange(before.patches[i], after.patches[i]);
  if (after.seams.size() > before.seams.size()) return "add seam";
  if (!sameSeams(before.seams, after.seams) || before.hasSewing != after.hasSewing) return "change seams";
  if (!sameParams(before.params, after.params)) return describeParamChange(before.params, after.params);
  if (before.reso != after.reso) return "change resolution";
  // A change in the seam edge weights alone ends up here.
  return "edit design";
}

size_t snapshotBytes(const DesignSnapshot& snapshot) {
  size_t bytes = sizeof(DesignSnapshot) + snapshot.seams.size() * sizeof(Seam) +
                 snapshot.seamEdgeWeights.size() * sizeof(double) + snapshot.selectedFolds.size() * sizeof(int);
  for (const PatchRecord& patch : snapshot.patches) {
    bytes += sizeof(PatchRecord);
    for (const Polyline& loop : patch.outline) bytes += polylineBytes(loop);
    for (const Polyline& arc : patch.sewingArcs) bytes += polylineBytes(arc);
    // The factor 2 counts the normals as being as many as the points: a stroke of 50 points adds
    // 100 Vec2.
    for (const FoldStroke& fold : patch.folds) bytes += sizeof(FoldStroke) + 2 * polylineBytes(fold.points);
    for (const auto& row : patch.baseGrid) bytes += row.size() * sizeof(Vec3);
  }
  return bytes;
}

}  // namespace corvane
