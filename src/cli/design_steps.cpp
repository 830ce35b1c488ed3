/*
 * Turns the text of a design step into a CliDesignStep, and later carries that step out on the
 * workbench's scene through the sketching, sewing and folding functions. parseDesignStep sees no
 * scene: it checks the form and number of the values and keeps positions as positions.
 * runDesignStep relies on those counts when it indexes points, numbers and vertices, so it must be
 * given only steps that parsed successfully. The steps share the workbench's state, such as the
 * selected patch, the selected folds and the current fold angle and width, so their order matters.
 */
#include "cli/design_steps.h"

#include <algorithm>
#include <numbers>
#include <sstream>

#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "meshing/fold_refresh.h"
#include "meshing/patch_sheet.h"
#include "model/scene.h"
#include "model/sewing_border.h"
#include "model/sketch_selection.h"
#include "model/sketch_view.h"
#include "model/workbench.h"
#include "numerics/console.h"
#include "numerics/polyline_ops.h"
#include "numerics/text_input.h"
#include "params/param_table.h"
#include "sewing/sewing.h"
#include "sketching/fold_selection.h"
#include "sketching/fold_sketch.h"
#include "sketching/fold_slider_drag.h"
#include "sketching/fold_snap.h"
#include "sketching/patch_hole.h"
#include "sketching/sketch_edit.h"
#include "thickfold/thick_fold.h"

namespace corvane {
namespace {

// Splits at runs of white space, so repeated blanks give no empty tokens and a blank text gives an
// empty list.
std::vector<std::string> tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string token; in >> token;) out.push_back(token);
  return out;
}

// The bounds keep the narrowing to a 32-bit int lossless. On failure value is left as it was.
bool parseInteger(const std::string& token, int& value) {
  long long number = 0;
  if (!parseWholeNumber(token, -1000000000, 1000000000, number)) return false;
  value = static_cast<int>(number);
  return true;
}

// "X,Y" tokens from `first` on.
bool parsePoints(const std::vector<std::string>& words, size_t first, Polyline& points, std::string& why) {
  // No words from `first` on is a success that adds nothing, so callers that need points must
  // check the count. Points are added as they pass, so a failure at the third word leaves the
  // first two in the list.
  for (size_t k = first; k < words.size(); ++k) {
    const size_t comma = words[k].find(',');
    double x, y;
    // The split is at the first comma: for "1,2,3" the text "2,3" is what has to parse as Y.
    if (comma == std::string::npos || !parseDecimalNumber(words[k].substr(0, comma), x) ||
        !parseDecimalNumber(words[k].substr(comma + 1), y)) {
      why = "\"" + words[k] + "\" is not a point X,Y";
      return false;
    }
    // A token can be a well-formed number and still be refused as a coordinate; it then gets the
    // reason for that instead of the message about its form.
    if (!isUsableCoordinate(x) || !isUsableCoordinate(y)) {
      why = "\"" + words[k] + "\": " + unusableCoordinateWords();
      return false;
    }
    points.push_back(Vec2(x, y));
  }
  return true;
}

// "A,B,C" integer triples, or plain integers when `perToken` is 1.
bool parseIntegers(const std::vector<std::string>& words, int perToken, std::vector<int>& numbers, std::string& why) {
  // An empty word list succeeds without adding a number, so the caller has to check the size as
  // well.
  for (const std::string& word : words) {
    std::istringstream in(word);
    int count = 0;
    for (std::string part; std::getline(in, part, ',');) {
      int value;
      if (!parseInteger(part, value)) {
        why = "\"" + word + "\" is not made of whole numbers";
        return false;
      }
      numbers.push_back(value);
      ++count;
    }
    if (count != perToken) {
      why = "\"" + word + "\" must have " + std::to_string(perToken) + " numbers";
      return false;
    }
  }
  return true;
}

// A vertex: a whole number, or "@X,Y" for the border vertex nearest that design point.
bool parseVertexRef(const std::string& word, VertexRef& ref, std::string& why) {
  if (word.empty() || word[0] != '@') {
    // The comma operator stores the message and then yields false as the returned value; the
    // parsers below use the same form.
    if (!parseInteger(word, ref.index)) return why = "\"" + word + "\" is not a vertex index or @X,Y", false;
    return true;
  }
  Polyline point;
  // Without its '@' the word is parsed as a list of one point, so success leaves exactly one entry
  // to read. Only the position is stored: finding the vertex waits for resolveVertex, because no
  // patch is at hand while parsing.
  if (!parsePoints({word.substr(1)}, 0, point, why)) return false;
  ref.byPosition = true;
  ref.at = point[0];
  return true;
}

// A seam arc: "START,END,FORWARD" (vertex indices) or "@X,Y:X,Y:FORWARD" (positions).
bool parseSeamArc(const std::string& word, std::vector<VertexRef>& vertices, int& forward, std::string& why) {
  // The separator depends on the form because a position holds a comma itself: "@1,2:3,4:1" is cut
  // at the colons into "1,2", "3,4" and "1", while "5,9,1" is cut at the commas.
  const bool byPosition = !word.empty() && word[0] == '@';
  const char separator = byPosition ? ':' : ',';
  std::vector<std::string> parts;
  std::istringstream in(byPosition ? word.substr(1) : word);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  // The number of parts is tested first, since parts[2] can be read only when there are three.
  if (parts.size() != 3 || !parseInteger(parts[2], forward) || (forward != 0 && forward != 1))
    return why = "\"" + word + "\" is not an arc START,END,FORWARD or @X,Y:X,Y:FORWARD (FORWARD 1 or 0)", false;
  for (int k = 0; k < 2; ++k) {
    VertexRef ref;
    // The '@' stands once, before the whole arc, and was cut off above; each end gets it back so
    // that parseVertexRef takes "1,2" as a position.
    if (!parseVertexRef(byPosition ? "@" + parts[k] : parts[k], ref, why)) return false;
    // The start goes in before the end. Two arcs therefore fill four entries in the order start,
    // end, start, end, which the Seam case of runDesignStep reads as v[0] to v[3].
    vertices.push_back(ref);
  }
  return true;
}

// How far from a given point the steps look for what it names on the selected patch: its mesh
// resolution (the scene's when the mesh has none).
double selectedPatchReach(const Scene& scene) {
  // Precondition: a patch is selected. The index is used unchecked, so callers test the selection
  // first.
  const CSheetMesh& mesh = *scene.meshes[scene.selectedPatch];
  return mesh.reso > 0 ? mesh.reso : scene.reso;
}

// The vertex a reference names in the selected patch: an index as given, a position the nearest
// border vertex within the patch's mesh resolution. -1 with a message when none is that close.
int resolveVertex(const Scene& scene, const VertexRef& ref) {
  if (!ref.byPosition) return ref.index;
  if (!hasSelectedPatch(scene)) return -1;
  const double reach = selectedPatchReach(scene);
  const int best = borderVertexNear(*scene.meshes[scene.selectedPatch], ref.at, reach);
  if (best < 0)
    console().errf("no border vertex of patch %d within %g of (%g, %g)\n", scene.selectedPatch, reach, ref.at.x(),
                   ref.at.y());
  return best;
}

bool resolveVertices(const Scene& scene, const std::vector<VertexRef>& refs, std::vector<int>& indices) {
  // Needed even when every reference is a plain index, so sewing steps fail without a selected
  // patch.
  if (!requireSelectedPatch(scene)) return false;
  for (const VertexRef& ref : refs) {
    const int index = resolveVertex(scene, ref);
    // resolveVertex returns -1 for a position with no vertex near it, but hands an index on
    // exactly as typed; testing byPosition tells the two apart. The first position that fails ends
    // the step.
    if (index < 0 && ref.byPosition) return false;
    indices.push_back(index);
  }
  return true;
}

const SketchView kDesignSpace;  // window = design coordinates: no view in between

// As the outline mode does, at "mesh reso"; the corners stand for a drawn stroke, which has a
// point every few pixels, so the closed outline is first resampled at that spacing.
bool addPatch(Workbench& workbench, const Polyline& corners) {
  Scene& scene = *workbench.scene;
  // The parameter is copied into the scene first, because the resampling below takes its spacing
  // from there.
  scene.reso = workbench.sheetParams.meshReso;
  Polyline outline = corners;
  // Repeating the first corner makes the resampling cover the closing edge too: corners (0,0),
  // (10,0), (0,10) go in as four points, the fourth being (0,0) again. The last point is then
  // taken off, so that the outline handed on does not hold its start twice.
  outline.push_back(corners.front());
  if (!resamplePolyline(scene.reso, outline)) return false;
  outline.pop_back();
  const WindowToDesign same = [](const Vec2& point) { return point; };
  return createPatchFromStroke(outline, same, scene, workbench.sheetParams) > 0;
}

// As the fold mode does: the ends look for a snap target, then the stroke is added.
bool addFold(Workbench& workbench, const CliDesignStep& step) {
  Scene& scene = *workbench.scene;
  // The flag tells the stroke's first point from its last. The return values are not used here:
  // what the queries find can reach addFoldStroke only by way of the scene, so both must run
  // before it.
  snapQuery(scene, step.points.front(), true, kDesignSpace);
  snapQuery(scene, step.points.back(), false, kDesignSpace);
  // The step's angle and width go into a copy, so the workbench's current values, which brushFolds
  // applies, survive a --fold. The angle is kept in radians: 90 degrees becomes about 1.5708.
  SheetParams params = workbench.sheetParams;
  params.currentFoldAngle = step.angleDegrees * std::numbers::pi / 180;
  params.currentFoldWidth = step.width;
  return addFoldStroke(step.points, scene, step.closed, params, kDesignSpace);
}

// Each value a slider position of one drag, the last one its release.
bool dragFoldSlider(Workbench& workbench, const CliDesignStep& step) {
  const FoldSlider slider = step.kind == CliDesignStep::Kind::FoldAngle ? FoldSlider::Angle : FoldSlider::Width;
  FoldSliderDrag drag(slider, workbench.sheetParams, *workbench.scene, kDesignSpace);
  // Stops one short of the end: "30,60,90" moves to 30 and 60 and releases at 90, while a single
  // value goes straight to the release. A refused move ends the step before any release.
  for (size_t i = 0; i + 1 < step.values.size(); ++i)
    if (!drag.move(step.values[i])) return false;
  return drag.release(step.values.back());
}

// As the edit mode does: a press on what lies at `from`, a drag to `to`, the release.
bool editSketch(Workbench& workbench, const Vec2& from, const Vec2& to) {
  Scene& scene = *workbench.scene;
  if (!requireSelectedPatch(scene)) return false;
  // Only the pick is told where the press was; dragSketchPoint gets just the target, so a point
  // must have been found before the drag can mean anything.
  if (!pickSketchPoint(scene, from, kDesignSpace).found) {
    console().errf("no outline or fold point of patch %d within %g of (%g, %g)\n", scene.selectedPatch, scene.reso / 2,
                   from.x(), from.y());
    return false;
  }
  // The order is drag, commit, fold again. The || skips the commit when the drag fails, and the
  // patches are deformed only after a successful commit.
  if (!dragSketchPoint(scene, to, kDesignSpace) || !commitSketchEdit(scene, workbench.sheetParams)) return false;
  return deformEveryPatch(scene, workbench.sheetParams);
}

// The folds under the points become the selection, each found as a right-drag over the point
// finds it; a point with no fold within the patch's mesh reso fails the step.
bool selectFoldsAt(Workbench& workbench, const Polyline& points) {
  Scene& scene = *workbench.scene;
  if (!requireSelectedPatch(scene)) return false;
  const double reach = selectedPatchReach(scene);
  SheetParams params = workbench.sheetParams;
  // Switched off in a copy, for these searches only, so the workbench's own setting stays as it
  // is. The folds are gathered in the local list instead.
  params.multiSelect = 0;
  std::vector<int> folds;
  for (const Vec2& point : points) {
    // The search area is a square centred on the point, twice the reach on a side: a reach of 0.5
    // at (3, 4) gives the corners (2.5, 3.5) and (3.5, 4.5).
    const Vec2 half(reach, reach);
    if (!selectFoldsInRect(scene, point - half, point + half, params, kDesignSpace)) {
      console().errf("no fold of patch %d within %g of (%g, %g)\n", scene.selectedPatch, reach, point.x(), point.y());
      return false;
    }
    // Just the first fold found counts for a point. A fold met again at a later point is not
    // listed twice, and the list keeps the order of first mention.
    if (std::find(folds.begin(), folds.end(), scene.selectedFolds.front()) == folds.end())
      folds.push_back(scene.selectedFolds.front());
  }
  // The searches above report through scene.selectedFolds, so the gathered list can replace it
  // only once they are all done. The copy to the sheet follows, since it is given nothing but the
  // scene to work from.
  scene.selectedFolds = folds;
  copyFoldSelectionToSheet(scene);
  return true;
}

// As the parameter pick does: the fold's angle and width become those of the next folds drawn.
bool pickFold(Workbench& workbench, const Vec2& at) {
  SheetParams& params = workbench.sheetParams;
  // The fold's values are written straight into the workbench's parameters, where a later
  // --brush-folds finds them. The angle stays in radians there; the message below converts it to
  // degrees.
  if (!selectFoldsAt(workbench, {at}) ||
      !getSelectedFoldParams(*workbench.scene, params.currentFoldAngle, params.currentFoldWidth))
    return false;
  console().outf("picked fold %d: angle %g degrees, width %g\n", workbench.scene->selectedFolds.front(),
                 params.currentFoldAngle * 180 / std::numbers::pi, params.currentFoldWidth);
  return true;
}

// As the parameter brush does: the folds take the current angle and width.
bool brushFolds(Workbench& workbench, const Polyline& points) {
  SheetParams& params = workbench.sheetParams;
  // The selection comes first because setSelectedFoldParams is not told which folds to change. It
  // is handed the angle in degrees, while currentFoldAngle holds radians, hence the conversion.
  return selectFoldsAt(workbench, points) &&
         setSelectedFoldParams(params, params.currentFoldAngle * 180 / std::numbers::pi, params.currentFoldWidth,
                               *workbench.scene);
}

// As Up and Down do on a selected layer of the thick fold.
bool moveLayer(Workbench& workbench, int level, bool up) {
  // Tested before ensureThickFold is called, so that a missing or empty stack is reported instead
  // of the step going on with no layers to move.
  if (!workbench.thickFold || workbench.thickFold->segmentCount() == 0) {
    console().err("there is no thick fold yet: \"random\" makes one\n");
    return false;
  }
  ThickFold& thickFold = workbench.ensureThickFold();
  // The layer has to be selected first, as moveSelection is told only the direction. With 5
  // segments the message offers layers 0 to 4.
  if (!thickFold.selectLevel(level)) {
    console().errf("there is no layer %d: the thick fold has layers 0 to %d\n", level, thickFold.segmentCount() - 1);
    return false;
  }
  return thickFold.moveSelection(up);
}

// As a click on a vertex does while "seed ratio" is 0: the vertices seed "generateStreamLine".
bool seedStreamlines(Scene& scene, const Polyline& points) {
  if (!requireSelectedPatch(scene)) return false;
  const CSheetMesh& mesh = *scene.meshes[scene.selectedPatch];
  SheetPatch* patch = scene.sheetPatches[scene.selectedPatch].get();
  if (!patch) return false;
  const double reach = selectedPatchReach(scene);
  for (const Vec2& point : points) {
    const int vertex = vertexNear(mesh, point, reach);
    if (vertex < 0) {
      console().errf("no vertex of patch %d within %g of (%g, %g)\n", scene.selectedPatch, reach, point.x(), point.y());
      return false;
    }
    console().outf("add vt %d\n", vertex);
    // Seeds are added to those already picked, so several --seed-streamline steps add up, and a
    // vertex named twice is listed twice.
    patch->pickedSeeds.push_back(vertex);
  }
  return true;
}

bool selectPatch(Scene& scene, int patch) {
  // An index inside the list is refused too when its mesh slot is empty. In both cases the earlier
  // selection stays untouched.
  if (patch < 0 || patch >= static_cast<int>(scene.meshes.size()) || !scene.meshes[patch]) {
    console().errf("there is no patch %d\n", patch);
    return false;
  }
  // Set before the two calls below, which receive just the scene and so can learn the new patch
  // only from it.
  scene.selectedPatch = patch;
  resetSceneSelection(scene);
  rebuildSewing(scene);
  return true;
}

}  // namespace

// The names carry no leading dashes. Each needs its own branch in parseDesignStep, otherwise it
// ends in the unknown-step message there. The list is built on the first call and shared
// afterwards, so the returned reference stays valid.
const std::vector<std::string>& designStepNames() {
  static const std::vector<std::string> names = {
      "patch",      "hole",        "fold",      "select-patch", "select-folds",    "seam",      "sew", "fold-angle",
      "fold-width", "edit-sketch", "pick-fold", "brush-folds",  "seed-streamline", "move-layer"};
  return names;
}

// The match is exact: neither "Patch" nor "--patch" is a design step.
bool isDesignStep(const std::string& name) {
  const auto& names = designStepNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Fills step from one name and its value, or returns false with why set. Points, values and most
// vertices or numbers are appended without clearing, so step has to come in fresh. Only the form
// is judged here; whether a patch, fold or layer exists is found out when the step runs.
bool parseDesignStep(const std::string& name, const std::string& value, CliDesignStep& step, std::string& why) {
  const std::vector<std::string> words = tokens(value);
  if (name == "patch") {
    step.kind = CliDesignStep::Kind::Patch;
    if (!parsePoints(words, 0, step.points, why)) return false;
    // This count also refuses an empty value, which parsePoints accepts as a list of no points.
    if (step.points.size() < 3) return why = "--patch needs at least three points", false;
    return true;
  }
  if (name == "hole") {
    step.kind = CliDesignStep::Kind::Hole;
    if (!parsePoints(words, 0, step.points, why)) return false;
    if (step.points.size() < 3) return why = "--hole needs at least three points", false;
    return true;
  }
  if (name == "fold") {
    step.kind = CliDesignStep::Kind::Fold;
    if (words.size() < 2 || !parseDecimalNumber(words[0], step.angleDegrees) ||
        !parseDecimalNumber(words[1], step.width))
      return why = "--fold needs ANGLE WIDTH [closed] X,Y X,Y ...", false;
    size_t first = 2;
    // The optional word shifts the points by one: "90 0.5 0,0 4,0" reads them from word 2, "90 0.5
    // closed 0,0 4,0" from word 3. Another spelling such as "Closed" is taken for a point and
    // refused by parsePoints.
    if (words.size() > 2 && words[2] == "closed") step.closed = true, first = 3;
    if (!parsePoints(words, first, step.points, why)) return false;
    if (step.points.size() < 2) return why = "--fold needs at least two points", false;
    return true;
  }
  if (name == "select-patch") {
    step.kind = CliDesignStep::Kind::SelectPatch;
    // One number is asked of each word, so "2,3" fails here, while "2 3" passes and is refused by
    // the count below.
    if (!parseIntegers(words, 1, step.numbers, why)) return false;
    if (step.numbers.size() != 1) return why = "--select-patch needs one patch index", false;
    return true;
  }
  if (name == "select-folds") {
    step.kind = CliDesignStep::Kind::SelectFolds;
    if (!parsePoints(words, 0, step.points, why)) return false;
    if (step.points.size() != 2) return why = "--select-folds needs two corners X,Y X,Y", false;
    return true;
  }
  if (name == "seam") {
    step.kind = CliDesignStep::Kind::Seam;
    if (words.size() != 2)
      return why = "--seam needs two arcs: START,END,FORWARD START,END,FORWARD or @X,Y:X,Y:FORWARD @X,Y:X,Y:FORWARD",
             false;
    // Sized before the calls because parseSeamArc writes each arc's FORWARD through a reference
    // into this vector. The && keeps the first arc's ends ahead of the second's in vertices.
    step.numbers.assign(2, 0);
    return parseSeamArc(words[0], step.vertices, step.numbers[0], why) &&
           parseSeamArc(words[1], step.vertices, step.numbers[1], why);
  }
  if (name == "sew") {
    step.kind = CliDesignStep::Kind::Sew;
    // Each word is judged by itself, so both forms can be mixed: "12 @3,4" gives the index 12 and
    // a position.
    for (const std::string& word : words) {
      VertexRef ref;
      if (!parseVertexRef(word, ref, why)) return false;
      step.vertices.push_back(ref);
    }
    if (step.vertices.size() < 2) return why = "--sew needs at least two vertices (indices or @X,Y)", false;
    return true;
  }
  if (name == "fold-angle" || name == "fold-width") {
    const bool angle = name == "fold-angle";
    step.kind = angle ? CliDesignStep::Kind::FoldAngle : CliDesignStep::Kind::FoldWidth;
    const ParamRange& range = angle ? kFoldDegreesRange : kFoldWidthRange;
    std::string list = value;
    // Commas become blanks so that tokens can cut the list; "30,60", "30 60" and "30, 60" all give
    // the same two values.
    std::replace(list.begin(), list.end(), ',', ' ');
    for (const std::string& word : tokens(list)) {
      double number = 0;
      // The whole list is checked here, so a value out of range at its end stops the step before
      // any of the drag has happened.
      if (!parseDecimalNumber(word, number) || !range.contains(number))
        return why = "--" + name + " takes " + (angle ? "angles (degrees) " : "fold-width factors ") +
                     rangeText(range) + ", separated by commas: \"" + word + "\"",
               false;
      step.values.push_back(number);
    }
    if (step.values.empty()) return why = "--" + name + " needs at least one value", false;
    return true;
  }
  if (name == "edit-sketch") {
    step.kind = CliDesignStep::Kind::EditSketch;
    std::string points = value;
    // The colon becomes a blank, which turns "1,2:3,4" into two point words. The value itself is
    // searched for ':' below, because "1,2 3,4" would otherwise pass with two points as well.
    std::replace(points.begin(), points.end(), ':', ' ');
    if (!parsePoints(tokens(points), 0, step.points, why)) return false;
    if (step.points.size() != 2 || value.find(':') == std::string::npos)
      return why = "--edit-sketch needs a point and where it goes: X,Y:X2,Y2", false;
    return true;
  }
  if (name == "pick-fold" || name == "brush-folds" || name == "seed-streamline") {
    step.kind = name == "pick-fold"     ? CliDesignStep::Kind::PickFold
                : name == "brush-folds" ? CliDesignStep::Kind::BrushFolds
                                        : CliDesignStep::Kind::SeedStreamline;
    if (!parsePoints(words, 0, step.points, why)) return false;
    // All three need at least one point; pick-fold takes exactly one, since runDesignStep hands on
    // just the first.
    if (step.points.empty() || (name == "pick-fold" && step.points.size() != 1))
      return why = "--" + name + (name == "pick-fold" ? " needs one point X,Y" : " needs points X,Y [X,Y ...]"), false;
    return true;
  }
  if (name == "move-layer") {
    step.kind = CliDesignStep::Kind::MoveLayer;
    const size_t comma = value.find(',');
    // For "3,up" the level is 3 and the direction becomes "UP", so either case is accepted.
    // Without a comma the direction stays empty and the test below refuses the value.
    std::string direction = comma == std::string::npos ? "" : value.substr(comma + 1);
    std::transform(direction.begin(), direction.end(), direction.begin(), ::toupper);
    int level = 0;
    if (comma == std::string::npos || !parseInteger(value.substr(0, comma), level) ||
        (direction != "UP" && direction != "DOWN"))
      return why = "--move-layer needs a layer and a direction: K,UP or K,DOWN", false;
    step.numbers = {level};
    step.up = direction == "UP";
    return true;
  }
  why = "unknown design step \"--" + name + "\"";
  return false;
}

// The fixed indices below rest on the counts that parseDesignStep enforced: two points for
// SelectFolds and EditSketch, four vertices and two numbers for Seam, one number for SelectPatch
// and MoveLayer.
bool runDesignStep(Workbench& workbench, const CliDesignStep& step) {
  Scene& scene = *workbench.scene;
  switch (step.kind) {
    case CliDesignStep::Kind::Patch:
      return addPatch(workbench, step.points);
    case CliDesignStep::Kind::Fold:
      return addFold(workbench, step);
    case CliDesignStep::Kind::SelectPatch:
      return selectPatch(scene, step.numbers[0]);
    case CliDesignStep::Kind::SelectFolds:
      // The search's own result is not passed on, so a rectangle that holds no fold still counts
      // as done as long as a patch is selected. Unlike selectFoldsAt, this uses the workbench's
      // multiSelect as it is set.
      selectFoldsInRect(scene, step.points[0], step.points[1], workbench.sheetParams, kDesignSpace);
      return scene.selectedPatch >= 0;
    case CliDesignStep::Kind::Hole:
      return addHoleToSelectedPatch(step.points, scene, workbench.sheetParams, kDesignSpace);
    case CliDesignStep::Kind::Seam: {
      std::vector<int> v;
      if (!resolveVertices(scene, step.vertices, v)) return false;
      return addSeam(scene, v[0], v[1], step.numbers[0] != 0, v[2], v[3], step.numbers[1] != 0);
    }
    case CliDesignStep::Kind::Sew: {
      std::vector<int> v;
      // The vertices keep the order in which they were typed, and a position that finds no border
      // vertex fails the step before anything is sewn.
      if (!resolveVertices(scene, step.vertices, v)) return false;
      // As the sew mode does, every patch is folded again with the new pairs.
      if (!addSewingArc(v, scene, workbench.sheetParams)) return false;
      return deformEveryPatch(scene, workbench.sheetParams);
    }
    case CliDesignStep::Kind::FoldAngle:
    // Both kinds share one function, which picks the slider from step.kind.
    case CliDesignStep::Kind::FoldWidth:
      return dragFoldSlider(workbench, step);
    case CliDesignStep::Kind::EditSketch:
      return editSketch(workbench, step.points[0], step.points[1]);
    case CliDesignStep::Kind::PickFold:
      return pickFold(workbench, step.points[0]);
    case CliDesignStep::Kind::BrushFolds:
      return brushFolds(workbench, step.points);
    case CliDesignStep::Kind::MoveLayer:
      return moveLayer(workbench, step.numbers[0], step.up);
    case CliDesignStep::Kind::SeedStreamline:
      return seedStreamlines(scene, step.points);
  }
  // Every case above returns by itself, so this is reached only when kind holds a value without a
  // case.
  return false;
}

// The adjacent literals form a single string that lives as long as the program, so callers may
// keep the pointer and must not free it. A step added to designStepNames needs its lines here by
// hand; --script is described too, although it is not in that list.
const char* designStepsHelp() {
  return "Design steps (design coordinates; quote a step that holds spaces):\n"
         "  --patch=X,Y X,Y X,Y ...                    new patch with this outline, selected\n"
         "  --hole=X,Y X,Y X,Y ...                     a hole in the selected patch (inside it, clear of\n"
         "                                             its folds), re-meshed with it\n"
         "  --fold=ANGLE WIDTH [closed] X,Y X,Y ...     fold stroke on the selected patch (ANGLE in degrees,\n"
         "                                             WIDTH the fold-width factor 0..1); ends on the outline\n"
         "                                             or on another fold's end snap to it\n"
         "  --select-patch=N                           select patch N\n"
         "  --select-folds=X,Y X,Y                     select the folds inside this rectangle\n"
         "  --seam=START,END,FORWARD START,END,FORWARD mark two border arcs to sew (vertex indices,\n"
         "                                             FORWARD 1 or 0); \"doSewOptimize\" sews them\n"
         "  --seam=@X,Y:X,Y:FORWARD @X,Y:X,Y:FORWARD   the same, each arc's ends given by position\n"
         "  --sew=V V [V ...]                          sew these vertices together (SewMode); a vertex\n"
         "                                             may be given by position as @X,Y\n"
         "  (a position names the nearest border vertex of the selected patch within its mesh reso;\n"
         "   --summary lists the border corners with their vertex indices)\n"
         "  --fold-angle=DEG[,DEG...]                  drag the angle slider of the selected folds through\n"
         "                                             these angles (degrees); the last value is the release\n"
         "  --fold-width=W[,W...]                      the same with the width slider (fold-width factors)\n"
         "  --edit-sketch=X,Y:X2,Y2                    drag the outline point or segment, or the fold point\n"
         "                                             or fold, at X,Y (within half the mesh reso) to X2,Y2\n"
         "                                             and rebuild the patch, as the edit mode (P) does\n"
         "  --pick-fold=X,Y                            the fold at X,Y lends its angle and width to the next\n"
         "                                             folds drawn (pickParam)\n"
         "  --brush-folds=X,Y [X,Y ...]                the folds at these points take the current angle and\n"
         "                                             width (paramBrush; --pick-fold or --set chooses them)\n"
         "  --seed-streamline=X,Y [X,Y ...]            the vertices nearest these points seed the next\n"
         "                                             \"generateStreamLine\" while \"seed ratio\" is 0\n"
         "  --move-layer=K,UP|DOWN                     move layer K of the thick fold (after \"random\") up or\n"
         "                                             down past the nearest block that keeps the stack valid\n"
         "  --script FILE                              run the steps of FILE, one per line (# comments)\n";
}

}  // namespace corvane
