#pragma once
// A drag of one of the two fold sliders: the selected folds of the selected patch follow every
// position the slider passes, and the release sets the final value. The window's sliders and
// corvane-cli's --fold-angle and --fold-width both drag through here, so a drag on the command line
// is the drag a designer makes.

#include "fold/refold_accuracy.h"
#include "model/sketch_view.h"

namespace corvane {

struct Scene;
struct SheetParams;

enum class FoldSlider {
  Angle,  // values in degrees
  Width,  // fold-width factors
};

class FoldSliderDrag {
 public:
  // Neither `params`, `scene` nor `view` is owned; all must outlive the drag.
  FoldSliderDrag(FoldSlider slider, SheetParams& params, Scene& scene, const SketchView& view);

  // A position during the drag: the selected folds take `value` and the patch is refolded closely
  // (the frames refined from the last position's rather than solved anew). False,
  // with "no patch selected" or "no sketch selected", when there is nothing to change.
  bool move(double value);
  // The slider is let go at `value`: the selected folds take it and the patch is refolded exactly.
  bool release(double value);

 private:
  bool apply(double value, RefoldAccuracy accuracy);

  FoldSlider slider_;
  SheetParams& params_;
  Scene& scene_;
  const SketchView& view_;
};

}  // namespace corvane
