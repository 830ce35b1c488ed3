/*
 * Keeps two stacks of whole designs, the newest step at the back of each. endEdit pushes the
 * design from before the edit onto undo_ and empties redo_; takeUndo and takeRedo carry a step
 * across, swapping its design for the caller's current one. The caller applies the returned design
 * itself and has to pair each beginEdit with an endEdit, as only the outermost pair records.
 */
#include "model/design_history.h"

namespace corvane {

void DesignHistory::beginEdit(const DesignSnapshot& current) {
  if (depth_++ == 0) start_ = current;
}

bool DesignHistory::endEdit(const DesignSnapshot& current, const std::string& name) {
  // A stray endEdit leaves depth_ at 0; a nested one lowers it, say from 2 to 1, and records
  // nothing.
  if (depth_ == 0 || --depth_ > 0) return false;
  DesignSnapshot before = std::move(start_);
  // Moving leaves start_ in an unspecified state, and bytes() still counts it.
  start_ = DesignSnapshot{};
  if (sameDesign(before, current)) return false;
  const std::string stepName = name.empty() ? describeDesignChange(before, current) : name;
  undo_.push_back({stepName, std::move(before)});
  while (undo_.size() > kUndoStepLimit) undo_.pop_front();
  redo_.clear();
  if (onRecorded) onRecorded(stepName);
  return true;
}

std::string DesignHistory::undoName() const { return undo_.empty() ? std::string() : undo_.back().name; }

std::string DesignHistory::redoName() const { return redo_.empty() ? std::string() : redo_.back().name; }

size_t DesignHistory::bytes() const {
  size_t total = snapshotBytes(start_);
  for (const UndoStep& step : undo_) total += snapshotBytes(step.design) + step.name.size();
  for (const UndoStep& step : redo_) total += snapshotBytes(step.design) + step.name.size();
  return total;
}

namespace {

// Moves the last step of `from` to `to`, leaving `current` there in its place.
std::optional<DesignSnapshot> moveStep(std::deque<UndoStep>& from, std::deque<UndoStep>& to,
                                       DesignSnapshot current) {
  if (from.empty()) return std::nullopt;
  UndoStep step = std::move(from.back());
  from.pop_back();
  // The name travels with the step, so redo offers what undo just took back under the same name.
  to.push_back({step.name, std::move(current)});
  return std::move(step.design);
}

}  // namespace

std::optional<DesignSnapshot> DesignHistory::takeUndo(DesignSnapshot current) {
  return moveStep(undo_, redo_, std::move(current));
}

std::optional<DesignSnapshot> DesignHistory::takeRedo(DesignSnapshot current) {
  return moveStep(redo_, undo_, std::move(current));
}

void DesignHistory::clear() {
  undo_.clear();
  redo_.clear();
  if (onCleared) onCleared();
}

}  // namespace corvane
