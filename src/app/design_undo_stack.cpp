#include "app/design_undo_stack.h"

#include <QUndoCommand>

#include "model/design_history.h"
#include "model/workbench.h"

namespace corvane {

// One step of the history. It is pushed after its edit happened, so its first redo does nothing.
class DesignUndoStack::StepCommand : public QUndoCommand {
 public:
  StepCommand(DesignUndoStack& owner, const QString& name) : QUndoCommand(name), owner_(owner) {}

  void undo() override { owner_.walkFor(HistoryWalk::Undo); }
  void redo() override {
    if (pushed_) {
      pushed_ = false;
      return;
    }
    owner_.walkFor(HistoryWalk::Redo);
  }

 private:
  DesignUndoStack& owner_;
  bool pushed_ = true;
};

DesignUndoStack::DesignUndoStack(Workbench& workbench, std::function<bool(HistoryWalk)> walk, QObject* parent)
    : QObject(parent), workbench_(workbench), walk_(std::move(walk)) {
  stack_.setUndoLimit(static_cast<int>(kUndoStepLimit));
  workbench_.history.onRecorded = [this](const std::string& name) { recorded(name); };
  workbench_.history.onCleared = [this] { cleared(); };
}

DesignUndoStack::~DesignUndoStack() {
  workbench_.history.onRecorded = nullptr;
  workbench_.history.onCleared = nullptr;
}

void DesignUndoStack::recorded(const std::string& name) {
  stack_.push(new StepCommand(*this, QString::fromStdString(name)));
}

void DesignUndoStack::cleared() {
  stack_.clear();
  stack_.setClean();
}

void DesignUndoStack::walkFor(HistoryWalk direction) {
  if (mirroring_ || walk_(direction)) return;
  // QUndoStack moves its index after the command returns: step back once it has.
  QMetaObject::invokeMethod(
      this,
      [this, direction] {
        mirroring_ = true;
        direction == HistoryWalk::Undo ? stack_.redo() : stack_.undo();
        mirroring_ = false;
      },
      Qt::QueuedConnection);
}

}  // namespace corvane
