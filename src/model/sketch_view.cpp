/*
 * Runs the view's optional callbacks under the display flags, doing nothing where a callback is
 * empty.
 */
#include "model/sketch_view.h"

#include "params/render_options.h"

namespace corvane {

void renderTextureIfShown(const SketchView& view) {
  if (view.renderOptions && view.renderOptions->showStroke3d && view.renderPatternTexture) view.renderPatternTexture();
}

void redrawWithoutFoldHint(const SketchView& view) {
  if (!view.redraw) return;
  if (!view.renderOptions) {
    view.redraw();
    return;
  }
  // The flag goes back right after the call, so redraw has to paint before it returns.
  const int shown = view.renderOptions->showFoldHint;
  view.renderOptions->showFoldHint = 0;
  view.redraw();
  view.renderOptions->showFoldHint = shown;
}

}  // namespace corvane
