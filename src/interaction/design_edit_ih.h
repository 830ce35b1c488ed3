#pragma once
// The top of the handler tree: every event passes on to the tree below as part of one design
// edit, so that what a designer does with the pointer is one undo step. A button press opens the
// edit and the release of the last held button ends it (a stroke, a sketch edit, a sew); a key
// press, a key release or a wheel turn outside a drag is an edit of its own.

#include <memory>

#include "history/design_edits.h"
#include "interaction/event_router.h"

namespace corvane {
class Workbench;
}

namespace corvane::ih {

class design_edit_ih : public event_router<input_handler> {
 public:
  // Neither is owned by the handler but `inner`, which it keeps alive.
  design_edit_ih(Workbench& workbench, std::shared_ptr<input_handler> inner);

  void OnEntering() override;
  void OnLeaving() override;

 protected:
  bool routeEvent(const InputEvent& event) override;

 private:
  Workbench& workbench_;
  std::shared_ptr<input_handler> inner_;
  HeldDesignEdit pointerEdit_;  // from a button press to the release of the last button
};

}  // namespace corvane::ih
