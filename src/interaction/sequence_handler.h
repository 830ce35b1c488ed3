#pragma once
// A handler that offers every event to its children in turn until one handles it.

#include <vector>

#include "interaction/event_router.h"
#include "interaction/ref_ptr.h"

namespace corvane::ih {

class sequence_ih : public event_router<input_handler> {
 public:
  // Appends `child` after the existing children; an empty handle is not added.
  void Append(const memory::ref_ptr<input_handler>& child);

  // Every child, in order, is told that the sequence becomes active / stops being active.
  void OnEntering() override;
  void OnLeaving() override;

  const std::vector<memory::ref_ptr<input_handler>>& children() const { return children_; }

 protected:
  // True as soon as one child answers true (the later ones do not see the event); false when
  // none does or there are no children.
  bool routeEvent(const InputEvent& event) override;

 private:
  std::vector<memory::ref_ptr<input_handler>> children_;
};

}  // namespace corvane::ih
