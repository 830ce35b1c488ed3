/*
 * Holds the single application workbench in a function-local slot that is filled, read and emptied
 * by the free functions.
 */
#include "model/workbench.h"

namespace corvane {

namespace {
std::unique_ptr<Workbench>& workbenchSlot() {
  static std::unique_ptr<Workbench> slot;
  return slot;
}
}  // namespace

Workbench::Workbench() : scene(std::make_unique<Scene>()), pointCloud(std::make_unique<PointCloud>()) {}

Workbench::~Workbench() {
  // The destructor body runs before the members are destroyed, so clearScene still finds the whole
  // workbench alive.
  if (scene) clearScene(*scene);
}

ThickFold& Workbench::ensureThickFold() {
  if (!thickFold) thickFold = std::make_unique<ThickFold>();
  // Copied on each call, so later parameter edits reach an existing thick fold too.
  thickFold->thickness = sheetParams.Thickness;
  thickFold->length = sheetParams.Length;
  return *thickFold;
}

Workbench& createWorkbench() {
  auto& slot = workbenchSlot();
  if (!slot) slot = std::make_unique<Workbench>();
  return *slot;
}

Workbench* currentWorkbench() { return workbenchSlot().get(); }

void destroyWorkbench() { workbenchSlot().reset(); }

}  // namespace corvane
