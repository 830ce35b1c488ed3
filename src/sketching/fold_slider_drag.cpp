/*
 * Passes each slider value straight to the matching fold setter; move and release differ only in
 * the refold accuracy they hand to apply.
 */
#include "sketching/fold_slider_drag.h"

#include "sketching/fold_selection.h"

namespace corvane {

FoldSliderDrag::FoldSliderDrag(FoldSlider slider, SheetParams& params, Scene& scene, const SketchView& view)
    : slider_(slider), params_(params), scene_(scene), view_(view) {}

bool FoldSliderDrag::move(double value) { return apply(value, RefoldAccuracy::Drag); }

// Needed even when the value equals the last move's, which was refolded only at Drag accuracy.
bool FoldSliderDrag::release(double value) { return apply(value, RefoldAccuracy::Exact); }

bool FoldSliderDrag::apply(double value, RefoldAccuracy accuracy) {
  // Anything but Angle sets the width, so a new FoldSlider value needs its own case here.
  return slider_ == FoldSlider::Angle ? setSelectedFoldAngle(params_, value, scene_, view_, accuracy)
                                      : setSelectedFoldWidth(params_, value, scene_, view_, accuracy);
}

}  // namespace corvane
