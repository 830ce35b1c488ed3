#pragma once
// The window's undo stack: a QUndoStack that mirrors the workbench's design history step for step,
// so that Qt's undo and redo actions (named by the step, "Undo add fold"), its clean state (the
// modified mark) and its index (the recovery save) follow the design. Every step the history
// records becomes a command on the stack; clearing the history clears the stack and makes it clean.
// Undoing a command takes the history's step back through `walk`; when that fails (the design
// could not be rebuilt, or an edit is still open) the stack goes back to where the history stands.

#include <QObject>
#include <QUndoStack>
#include <functional>

namespace corvane {

class Workbench;

enum class HistoryWalk { Undo, Redo };

class DesignUndoStack : public QObject {
 public:
  // Takes `workbench.history`'s callbacks until destruction. `walk` (called on the stack's undo and
  // redo) takes the history one step and refreshes the window; it returns whether the step was
  // taken. `workbench` must outlive the stack.
  DesignUndoStack(Workbench& workbench, std::function<bool(HistoryWalk)> walk, QObject* parent = nullptr);
  ~DesignUndoStack() override;

  QUndoStack& stack() { return stack_; }

 private:
  class StepCommand;

  void recorded(const std::string& name);
  void cleared();
  // Runs `walk` for a command, and puts the stack back when the history did not move.
  void walkFor(HistoryWalk direction);

  Workbench& workbench_;
  std::function<bool(HistoryWalk)> walk_;
  QUndoStack stack_;
  bool mirroring_ = false;  // the stack moves to follow the history: its commands do nothing
};

}  // namespace corvane
