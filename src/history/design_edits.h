#pragma once
// Design edits as the designer makes them, and taking them back. Whatever changes the design (a
// stroke, a drag of a slider, a command, a parameter edit) runs inside an edit; undo and redo
// restore the design as it was on the other side of a step (history/design_restore.h).

#include <string>

namespace corvane {

class Workbench;

// Starts an edit of the workbench's design; edits nest, and only the outermost counts.
void beginDesignEdit(Workbench& workbench);
// Ends it: when the design changed, one undo step named `name` (or, when empty, by what changed:
// "add fold", "draw outline", "set mesh reso", ...). Returns whether a step was recorded.
bool endDesignEdit(Workbench& workbench, const std::string& name = "");

// An edit for the length of a scope.
class DesignEditScope {
 public:
  explicit DesignEditScope(Workbench& workbench, std::string name = "");
  ~DesignEditScope();
  DesignEditScope(const DesignEditScope&) = delete;
  DesignEditScope& operator=(const DesignEditScope&) = delete;

 private:
  Workbench& workbench_;
  std::string name_;
};

// Takes the last step back (redo: forward again), rebuilds what it changed and prints "undone: NAME"
// ("redone: NAME"). False with
// "nothing to undo" ("nothing to redo") when there is no step, or when the design could not be
// rebuilt (the step then stays where it was).
bool undoDesignEdit(Workbench& workbench);
bool redoDesignEdit(Workbench& workbench);

}  // namespace corvane
