#pragma once
// Design edits as the designer makes them, and taking them back. Whatever changes the design (a
// stroke, a drag of a slider, a command, a parameter edit) runs inside an edit; undo and redo
// restore the design as it was on the other side of a step (history/design_restore.h).

#include <string>
#include <utility>

namespace corvane {

class Workbench;

// Starts an edit of the workbench's design; edits nest, and only the outermost counts.
void beginDesignEdit(Workbench& workbench);
// Ends it: when the design changed, one undo step named `name` (or, when empty, by what changed:
// "add fold", "draw outline", "set mesh reso", ...). Returns whether a step was recorded.
bool endDesignEdit(Workbench& workbench, const std::string& name = "");

// An edit that its owner opens and closes at moments of its own (a press, a release), one at a time;
// it ends at the latest with its owner.
class HeldDesignEdit {
 public:
  explicit HeldDesignEdit(Workbench& workbench, std::string name = "");
  ~HeldDesignEdit();
  HeldDesignEdit(const HeldDesignEdit&) = delete;
  HeldDesignEdit& operator=(const HeldDesignEdit&) = delete;

  void open();   // nothing when already open
  void close();  // nothing when not open
  bool isOpen() const { return open_; }

 private:
  Workbench& workbench_;
  std::string name_;
  bool open_ = false;
};

// An edit for the length of a scope.
class DesignEditScope {
 public:
  explicit DesignEditScope(Workbench& workbench, std::string name = "") : edit_(workbench, std::move(name)) {
    edit_.open();
  }

 private:
  HeldDesignEdit edit_;
};

// Takes the last step back (redo: forward again), rebuilds what it changed and prints "undone: NAME"
// ("redone: NAME"). False with
// "nothing to undo" ("nothing to redo") when there is no step, "cannot undo while an edit is still
// going on" during an edit, or when the design could not be rebuilt (the step then stays where it
// was).
bool undoDesignEdit(Workbench& workbench);
bool redoDesignEdit(Workbench& workbench);

}  // namespace corvane
