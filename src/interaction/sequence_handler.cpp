/*
 * Append order is priority order: an event stops at the first child that answers true, while
 * entering and leaving are passed on to the whole list.
 */
#include "interaction/sequence_handler.h"

namespace corvane::ih {

void sequence_ih::Append(const memory::ref_ptr<input_handler>& child) {
  if (child) children_.push_back(child);
}

void sequence_ih::OnEntering() {
  for (const auto& child : children_) child->OnEntering();
}

void sequence_ih::OnLeaving() {
  for (const auto& child : children_) child->OnLeaving();
}

bool sequence_ih::routeEvent(const InputEvent& event) {
  for (const auto& child : children_) {
    if (deliverEvent(*child, event)) return true;
  }
  return false;
}

}  // namespace corvane::ih
