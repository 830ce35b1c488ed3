#pragma once
// Selecting folds of the selected patch and reading or changing the selected folds' angle and
// width (the rectangle selection and the parameter brush of the fold-line mode, the fold sliders).

#include <optional>

#include "fold/refold_accuracy.h"
#include "model/sketch_view.h"
#include "numerics/types.h"

namespace corvane {

struct Scene;
struct SheetParams;

// Selects the folds whose mesh vertices lie strictly inside the window rectangle with corners
// `corner` and `opposite` (vertices projected from their uv with view.toWindow). Replaces the
// selection unless params.multiSelect is set, in which case the new fold ids are appended; without
// multiSelect only the first fold vertex inside counts. A rectangle with no new fold in it empties
// the selection (also with multiSelect). The sheet patch gets a copy; the fold sliders are shown
// with the first selected fold's angle and width, or hidden. Returns true when a fold is selected.
// Prints "no patch selected\n" without a selected patch.
bool selectFoldsInRect(Scene& scene, const Vec2& corner, const Vec2& opposite, const SheetParams& params,
                       const SketchView& view);

// The angle (radians) and width of the first selected fold. Prints "no patch or fold selected\n"
// and leaves both untouched when there is no selected patch or fold.
bool getSelectedFoldParams(Scene& scene, double& angle, double& width);

// The three setters below also make the first selected fold's angle and width the new-fold
// defaults (currentFoldAngle, currentFoldWidth of `params`): the next stroke folds like it.
// Every selected fold gets `angleDegrees` and `width`; the patch is refolded with its influence
// regions rebuilt. Prints "no patch selected\n" or "no sketch selected\n" and returns false when
// there is nothing to change (likewise the two setters below).
bool setSelectedFoldParams(SheetParams& params, double angleDegrees, double width, Scene& scene);

// Every selected fold gets `angleDegrees`; refolds without rebuilding the influence regions.
bool setSelectedFoldAngle(SheetParams& params, double angleDegrees, Scene& scene, const SketchView& view,
                          RefoldAccuracy accuracy = RefoldAccuracy::Exact);

// Every selected fold gets `width`; refolds with the influence regions rebuilt.
bool setSelectedFoldWidth(SheetParams& params, double width, Scene& scene, const SketchView& view,
                          RefoldAccuracy accuracy = RefoldAccuracy::Exact);

// Gives the selected strokes the angle (radians) and width that are set, and hands the first
// selected stroke's angle and width to every selected fold of the sheet patch (which first takes a
// copy of the selection). Expects a selected patch and a non-empty, fitting fold selection.
void applyToSelectedFolds(Scene& scene, std::optional<double> angle, std::optional<double> width);

}  // namespace corvane
