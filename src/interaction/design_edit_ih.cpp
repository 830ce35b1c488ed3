/*
 * Wraps each event but a plain pointer move in a design edit on its way to the inner tree.
 * Presses, releases and the rest take separate paths through routeEvent, linked by pointerEdit_,
 * which stays open between calls; keys and wheel turns outside a drag get an edit that lasts for
 * one delivery.
 */
#include "interaction/design_edit_ih.h"

namespace corvane::ih {

namespace {

constexpr int kButtonFlags = kLeftButtonFlag | kRightButtonFlag | kMiddleButtonFlag;

bool pressesButton(EventKind kind) {
  return kind == EventKind::LButtonDown || kind == EventKind::RButtonDown || kind == EventKind::MButtonDown ||
         kind == EventKind::LButtonDblClk || kind == EventKind::RButtonDblClk || kind == EventKind::MButtonDblClk;
}

bool releasesButton(EventKind kind) {
  return kind == EventKind::LButtonUp || kind == EventKind::RButtonUp || kind == EventKind::MButtonUp;
}

// Meant for press kinds only: whatever is not a left or right press falls to the middle flag.
int buttonFlagOf(EventKind kind) {
  switch (kind) {
    case EventKind::LButtonDown:
    case EventKind::LButtonDblClk:
      return kLeftButtonFlag;
    case EventKind::RButtonDown:
    case EventKind::RButtonDblClk:
      return kRightButtonFlag;
    default:
      return kMiddleButtonFlag;
  }
}

}  // namespace

design_edit_ih::design_edit_ih(Workbench& workbench, std::shared_ptr<input_handler> inner)
    : workbench_(workbench), inner_(std::move(inner)), pointerEdit_(workbench) {}

void design_edit_ih::OnEntering() { inner_->OnEntering(); }

void design_edit_ih::OnLeaving() { inner_->OnLeaving(); }

bool design_edit_ih::routeEvent(const InputEvent& event) {
  if (pressesButton(event.kind)) {
    // A press with no other button held starts afresh: a release the view never saw (the
    // pointer left the window) must not merge two strokes into one step.
    if ((event.flags & kButtonFlags & ~buttonFlagOf(event.kind)) == 0) pointerEdit_.close();
    pointerEdit_.open();
    return deliverEvent(*inner_, event);
  }
  if (releasesButton(event.kind)) {
    // Delivered before the edit can close, so what the handlers commit on release belongs to the
    // same step.
    const bool answer = deliverEvent(*inner_, event);
    // If left is released while right is still held, flags has bit 2 set and the edit stays open.
    if ((event.flags & kButtonFlags) == 0) pointerEdit_.close();
    return answer;
  }
  // A key pressed during a drag joins the drag's edit.
  if (pointerEdit_.isOpen() || event.kind == EventKind::MouseMove) return deliverEvent(*inner_, event);
  const DesignEditScope edit(workbench_);
  return deliverEvent(*inner_, event);
}

}  // namespace corvane::ih
