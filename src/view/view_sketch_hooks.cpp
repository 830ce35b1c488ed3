/*
 * Binds the design operations' hooks to the workbench's view and fold controls.
 */
#include "view/view_sketch_hooks.h"

#include "model/fold_controls.h"
#include "model/workbench.h"
#include "view/design_view.h"

namespace corvane {

SketchView sketchViewOf(Workbench& workbench) {
  SketchView hooks{.renderOptions = &workbench.renderOptions};
  // The hooks capture plain pointers, so the controls and the view must outlive them. Without
  // controls or a view, the corresponding hooks keep the defaults of SketchView.
  if (FoldControls* controls = workbench.foldControls)
    hooks.showFoldSliders = [controls](bool show, double, double) { controls->ShowFoldControls(show); };
  DesignView* view = workbench.designView;
  if (!view) return hooks;
  hooks.toDesign = [view](const Vec2& window) { return view->patternPoint(window); };
  hooks.toWindow = [view](const Vec2& design) { return view->patternPixel(design); };
  hooks.redraw = [view] { view->redraw(); };
  hooks.renderPatternTexture = [view] { view->renderPatternTexture(); };
  return hooks;
}

}  // namespace corvane
