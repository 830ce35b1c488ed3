/*
 * Records design changes as undo steps and walks back and forth through them. Beginning and ending
 * an edit each capture the scene and sheet parameters and hand the snapshot to the workbench's
 * history. Undo and redo share walkHistory, which trades the current design for the stored one and
 * has restoreDesign put it in place. HeldDesignEdit keeps its begin and end calls paired through
 * open_, so repeated calls cannot upset the nesting.
 */
#include "history/design_edits.h"

#include <utility>

#include "history/design_restore.h"
#include "model/workbench.h"
#include "numerics/console.h"

namespace corvane {

namespace {

enum class Direction { Undo, Redo };

bool walkHistory(Workbench& workbench, Direction direction) {
  DesignHistory& history = workbench.history;
  const bool undo = direction == Direction::Undo;
  if (history.editing()) {
    console().errf("cannot %s while an edit is still going on\n", undo ? "undo" : "redo");
    return false;
  }
  if (!(undo ? history.canUndo() : history.canRedo())) {
    console().err(undo ? "nothing to undo\n" : "nothing to redo\n");
    return false;
  }
  // Read before the step is taken, since the history's next step is a different one afterwards.
  const std::string name = undo ? history.undoName() : history.redoName();
  const DesignSnapshot current = captureDesign(*workbench.scene, workbench.sheetParams);
  // The current design goes in as the target comes out, so the opposite direction can lead back to
  // it. The checks above ensure that there is a step to take.
  std::optional<DesignSnapshot> target = undo ? history.takeUndo(current) : history.takeRedo(current);
  if (restoreDesign(workbench, *target)) {
    console().outf("%s %s\n", undo ? "undone:" : "redone:", name.c_str());
    return true;
  }
  // The step could not be rebuilt: it stays where it was.
  undo ? history.takeRedo(std::move(*target)) : history.takeUndo(std::move(*target));
  return false;
}

}  // namespace

void beginDesignEdit(Workbench& workbench) {
  workbench.history.beginEdit(captureDesign(*workbench.scene, workbench.sheetParams));
}

bool endDesignEdit(Workbench& workbench, const std::string& name) {
  if (!workbench.history.editing()) return false;
  return workbench.history.endEdit(captureDesign(*workbench.scene, workbench.sheetParams), name);
}

HeldDesignEdit::HeldDesignEdit(Workbench& workbench, std::string name)
    : workbench_(workbench), name_(std::move(name)) {}

HeldDesignEdit::~HeldDesignEdit() { close(); }

void HeldDesignEdit::open() {
  if (open_) return;
  beginDesignEdit(workbench_);
  open_ = true;
}

void HeldDesignEdit::close() {
  if (!open_) return;
  open_ = false;
  endDesignEdit(workbench_, name_);
}

bool undoDesignEdit(Workbench& workbench) { return walkHistory(workbench, Direction::Undo); }

bool redoDesignEdit(Workbench& workbench) { return walkHistory(workbench, Direction::Redo); }

}  // namespace corvane
