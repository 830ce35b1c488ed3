#include "cli/design_steps.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "meshing/fold_refresh.h"
#include "meshing/patch_sheet.h"
#include "model/scene.h"
#include "model/sewing_border.h"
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

namespace corvane {
namespace {

std::vector<std::string> tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string token; in >> token;) out.push_back(token);
  return out;
}

// Every token a number: the whole token, finite.
bool parseNumber(const std::string& token, double& value) {
  size_t used = 0;
  try {
    value = std::stod(token, &used);
  } catch (...) {
    return false;
  }
  return used == token.size() && std::isfinite(value);
}

bool parseInteger(const std::string& token, int& value) {
  double number;
  if (!parseNumber(token, number) || number != std::floor(number) || std::abs(number) > 1e9) return false;
  value = static_cast<int>(number);
  return true;
}

// "X,Y" tokens from `first` on.
bool parsePoints(const std::vector<std::string>& words, size_t first, Polyline& points, std::string& why) {
  for (size_t k = first; k < words.size(); ++k) {
    const size_t comma = words[k].find(',');
    double x, y;
    if (comma == std::string::npos || !parseNumber(words[k].substr(0, comma), x) ||
        !parseNumber(words[k].substr(comma + 1), y)) {
      why = "\"" + words[k] + "\" is not a point X,Y";
      return false;
    }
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

const SketchView kDesignSpace;  // window = design coordinates: no view in between

// As the outline mode does, at "mesh reso"; the corners stand for a drawn stroke, which has a
// point every few pixels, so the closed outline is first resampled at that spacing.
bool addPatch(Workbench& workbench, const Polyline& corners) {
  Scene& scene = *workbench.scene;
  scene.reso = workbench.sheetParams.meshReso;
  Polyline outline = corners;
  outline.push_back(corners.front());
  if (!resamplePolyline(scene.reso, outline)) return false;
  outline.pop_back();
  const WindowToDesign same = [](const Vec2& point) { return point; };
  return createPatchFromStroke(outline, same, scene, workbench.sheetParams) > 0;
}

// As the fold mode does: the ends look for a snap target, then the stroke is added.
bool addFold(Workbench& workbench, const DesignStep& step) {
  Scene& scene = *workbench.scene;
  snapQuery(scene, step.points.front(), true, kDesignSpace);
  snapQuery(scene, step.points.back(), false, kDesignSpace);
  SheetParams params = workbench.sheetParams;
  params.currentFoldAngle = step.angleDegrees * std::numbers::pi / 180;
  params.currentFoldWidth = step.width;
  return addFoldStroke(step.points, scene, step.closed, params, kDesignSpace);
}

// Each value a slider position of one drag, the last one its release.
bool dragFoldSlider(Workbench& workbench, const DesignStep& step) {
  const FoldSlider slider = step.kind == DesignStep::Kind::FoldAngle ? FoldSlider::Angle : FoldSlider::Width;
  FoldSliderDrag drag(slider, workbench.sheetParams, *workbench.scene, kDesignSpace);
  for (size_t i = 0; i + 1 < step.values.size(); ++i)
    if (!drag.move(step.values[i])) return false;
  return drag.release(step.values.back());
}

bool selectPatch(Scene& scene, int patch) {
  if (patch < 0 || patch >= static_cast<int>(scene.meshes.size()) || !scene.meshes[patch]) {
    console().errf("there is no patch %d\n", patch);
    return false;
  }
  scene.selectedPatch = patch;
  resetSceneSelection(scene);
  rebuildSewing(scene);
  return true;
}

}  // namespace

bool isDesignStep(const std::string& name) {
  return name == "patch" || name == "fold" || name == "select-patch" || name == "select-folds" || name == "seam" ||
         name == "sew" || name == "fold-angle" || name == "fold-width";
}

bool parseDesignStep(const std::string& name, const std::string& value, DesignStep& step, std::string& why) {
  const std::vector<std::string> words = tokens(value);
  if (name == "patch") {
    step.kind = DesignStep::Kind::Patch;
    if (!parsePoints(words, 0, step.points, why)) return false;
    if (step.points.size() < 3) return why = "--patch needs at least three points", false;
    return true;
  }
  if (name == "fold") {
    step.kind = DesignStep::Kind::Fold;
    if (words.size() < 2 || !parseNumber(words[0], step.angleDegrees) || !parseNumber(words[1], step.width))
      return why = "--fold needs ANGLE WIDTH [closed] X,Y X,Y ...", false;
    size_t first = 2;
    if (words.size() > 2 && words[2] == "closed") step.closed = true, first = 3;
    if (!parsePoints(words, first, step.points, why)) return false;
    if (step.points.size() < 2) return why = "--fold needs at least two points", false;
    return true;
  }
  if (name == "select-patch") {
    step.kind = DesignStep::Kind::SelectPatch;
    if (!parseIntegers(words, 1, step.numbers, why)) return false;
    if (step.numbers.size() != 1) return why = "--select-patch needs one patch index", false;
    return true;
  }
  if (name == "select-folds") {
    step.kind = DesignStep::Kind::SelectFolds;
    if (!parsePoints(words, 0, step.points, why)) return false;
    if (step.points.size() != 2) return why = "--select-folds needs two corners X,Y X,Y", false;
    return true;
  }
  if (name == "seam") {
    step.kind = DesignStep::Kind::Seam;
    if (!parseIntegers(words, 3, step.numbers, why)) return false;
    if (step.numbers.size() != 6) return why = "--seam needs START,END,FORWARD START,END,FORWARD", false;
    return true;
  }
  if (name == "sew") {
    step.kind = DesignStep::Kind::Sew;
    if (!parseIntegers(words, 1, step.numbers, why)) return false;
    if (step.numbers.size() < 2) return why = "--sew needs at least two vertex indices", false;
    return true;
  }
  if (name == "fold-angle" || name == "fold-width") {
    const bool angle = name == "fold-angle";
    step.kind = angle ? DesignStep::Kind::FoldAngle : DesignStep::Kind::FoldWidth;
    const ParamRange& range = angle ? kFoldDegreesRange : kFoldWidthRange;
    std::string list = value;
    std::replace(list.begin(), list.end(), ',', ' ');
    for (const std::string& word : tokens(list)) {
      double number = 0;
      if (!parseNumber(word, number) || !range.contains(number))
        return why = "--" + name + " takes " + (angle ? "angles (degrees) " : "fold-width factors ") +
                     rangeText(range) + ", separated by commas: \"" + word + "\"",
               false;
      step.values.push_back(number);
    }
    if (step.values.empty()) return why = "--" + name + " needs at least one value", false;
    return true;
  }
  why = "unknown design step \"--" + name + "\"";
  return false;
}

bool runDesignStep(Workbench& workbench, const DesignStep& step) {
  Scene& scene = *workbench.scene;
  switch (step.kind) {
    case DesignStep::Kind::Patch:
      return addPatch(workbench, step.points);
    case DesignStep::Kind::Fold:
      return addFold(workbench, step);
    case DesignStep::Kind::SelectPatch:
      return selectPatch(scene, step.numbers[0]);
    case DesignStep::Kind::SelectFolds:
      selectFoldsInRect(scene, step.points[0], step.points[1], workbench.sheetParams, kDesignSpace);
      return scene.selectedPatch >= 0;
    case DesignStep::Kind::Seam: {
      const auto& n = step.numbers;
      return addSeam(scene, n[0], n[1], n[2] != 0, n[3], n[4], n[5] != 0);
    }
    case DesignStep::Kind::Sew:
      // As the sew mode does, every patch is folded again with the new pairs.
      if (!addSewingArc(step.numbers, scene, workbench.sheetParams)) return false;
      deformEveryPatch(scene, workbench.sheetParams);
      return true;
    case DesignStep::Kind::FoldAngle:
    case DesignStep::Kind::FoldWidth:
      return dragFoldSlider(workbench, step);
  }
  return false;
}

const char* designStepsHelp() {
  return "Design steps (design coordinates; quote a step that holds spaces):\n"
         "  --patch=X,Y X,Y X,Y ...                    new patch with this outline, selected\n"
         "  --fold=ANGLE WIDTH [closed] X,Y X,Y ...     fold stroke on the selected patch (ANGLE in degrees,\n"
         "                                             WIDTH the fold-width factor 0..1); ends on the outline\n"
         "                                             or on another fold's end snap to it\n"
         "  --select-patch=N                           select patch N\n"
         "  --select-folds=X,Y X,Y                     select the folds inside this rectangle\n"
         "  --seam=START,END,FORWARD START,END,FORWARD mark two border arcs to sew (vertex indices,\n"
         "                                             FORWARD 1 or 0); \"doSewOptimize\" sews them\n"
         "  --sew=V V [V ...]                          sew these vertices together (SewMode)\n"
         "  --fold-angle=DEG[,DEG...]                  drag the angle slider of the selected folds through\n"
         "                                             these angles (degrees); the last value is the release\n"
         "  --fold-width=W[,W...]                      the same with the width slider (fold-width factors)\n"
         "  --script FILE                              run the steps of FILE, one per line (# comments)\n";
}

}  // namespace corvane
