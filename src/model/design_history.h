#pragma once
// Undo and redo of design edits: the design as it was before each edit, named by the edit. At most
// kUndoStepLimit steps are kept; the oldest go first. An edit is a scope: beginEdit when the
// designer starts (presses the pointer, grabs a slider, runs a command), endEdit when they finish;
// nested scopes make one step, and a scope that changed nothing makes none.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "model/design_snapshot.h"

namespace corvane {

inline constexpr size_t kUndoStepLimit = 100;

struct UndoStep {
  std::string name;       // "add fold", "doSewOptimize", ...
  DesignSnapshot design;  // the design on the other side of the step
};

class DesignHistory {
 public:
  // Starts an edit of `current` (the design as it is now); nested calls only count.
  void beginEdit(const DesignSnapshot& current);
  // Ends the innermost edit. The outermost one records a step when `current` differs from the
  // design at its start: named `name`, or by what changed when `name` is empty. Returns whether a
  // step was recorded.
  bool endEdit(const DesignSnapshot& current, const std::string& name = "");
  bool editing() const { return depth_ > 0; }

  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // Names of the steps undo and redo would take; empty when there is none.
  std::string undoName() const;
  std::string redoName() const;
  size_t undoCount() const { return undo_.size(); }
  size_t redoCount() const { return redo_.size(); }
  // Bytes the kept designs hold, about.
  size_t bytes() const;

  // Takes the last step back: returns the design to restore and keeps `current` for redo; nothing
  // when there is no step.
  std::optional<DesignSnapshot> takeUndo(DesignSnapshot current);
  std::optional<DesignSnapshot> takeRedo(DesignSnapshot current);

  // Forgets every step (a project was opened).
  void clear();

  // Told of every step recorded (its name) and of clear(); the window keeps its undo stack by them.
  std::function<void(const std::string& name)> onRecorded;
  std::function<void()> onCleared;

 private:
  std::deque<UndoStep> undo_;
  std::deque<UndoStep> redo_;
  DesignSnapshot start_;
  int depth_ = 0;
};

}  // namespace corvane
