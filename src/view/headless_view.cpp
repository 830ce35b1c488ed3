/*
 * Sizes the view during construction, so both cameras have their dimensions before the first
 * query.
 */
#include "view/headless_view.h"

namespace corvane {

HeadlessView::HeadlessView(const Workbench* workbench, int width, int height) : DesignView(workbench) {
  resize(width, height);
}

}  // namespace corvane
