// The open design as a document: its project file and title, undo and redo, saving, the question
// before unsaved changes are left, and the recovery copy.

#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>
#include <QUndoStack>

#include "app/busy_state.h"
#include "app/corvane_view.h"
#include "app/design_recovery.h"
#include "app/design_undo_stack.h"
#include "app/dlg_para.h"
#include "app/fold_ctrl_view.h"
#include "app/main_frame.h"
#include "app/slider_dlg.h"
#include "app/user_dialogs.h"
#include "commands/command_table.h"
#include "files/project_paths.h"
#include "history/design_edits.h"
#include "model/workbench.h"
#include "numerics/guarded_work.h"

namespace corvane {

namespace {
const QString kApplicationTitle = "Tarvelle";
}  // namespace

// Creates undo_, which undoStack, makeHistoryAction, walkHistory's callers and
// settleUnsavedChanges rely on without a null check, so it has to run before the menus are built.
void CMainFrame::setUpDocument() {
  undo_ =
      std::make_unique<DesignUndoStack>(workbench_, [this](HistoryWalk direction) { return walkHistory(direction); });
  QUndoStack& stack = undo_->stack();
  connect(&stack, &QUndoStack::cleanChanged, this, [this](bool clean) { setWindowModified(!clean); });
  // Both signals are needed. A save moves the clean mark but not the index, so cleanChanged alone
  // reports it; a second edit of an already changed design moves the index but leaves the clean
  // state as it was.
  connect(&stack, &QUndoStack::cleanChanged, this, &CMainFrame::designMoved);
  connect(&stack, &QUndoStack::indexChanged, this, &CMainFrame::designMoved);
  showTitle();
}

QUndoStack& CMainFrame::undoStack() { return undo_->stack(); }

QString CMainFrame::projectName() const {
  return projectPath_.isEmpty() ? QString("Untitled") : QFileInfo(projectPath_).fileName();
}

void CMainFrame::setProjectPath(const QString& path) {
  // An empty path stands for an untitled design and has to stay empty, since projectName,
  // dialogFolder and save test for it. Other paths are made absolute so that they still point to
  // the same file if the working directory changes.
  projectPath_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  if (recovery_) recovery_->setOriginalProject(projectPath_);
  showTitle();
}

// "[*]" is where Qt shows the modified mark.
void CMainFrame::showTitle() { setWindowTitle(projectName() + "[*] \u2014 " + kApplicationTitle); }

QString CMainFrame::dialogFolder() const {
  return projectPath_.isEmpty() ? QString() : QFileInfo(projectPath_).absolutePath();
}

QAction* CMainFrame::makeHistoryAction(QMenu& menu, const QString& name) {
  QUndoStack& stack = undo_->stack();
  // Actions made by QUndoStack follow the stack by themselves: they are enabled while there is a
  // step to take, and their text is the prefix plus that step's name. Any name other than "Undo"
  // gives the redo action.
  QAction* action = name == "Undo" ? stack.createUndoAction(&menu, "Undo") : stack.createRedoAction(&menu, "Redo");
  if (name == "Undo")
    action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
  else
    action->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  menu.addAction(action);
  return action;
}

// Carries out one step for the undo stack and returns whether it succeeded.
bool CMainFrame::walkHistory(HistoryWalk direction) {
  const bool undo = direction == HistoryWalk::Undo;
  // Read before the walk, because afterwards the history would name the next step instead of the
  // one just taken.
  const std::string step = undo ? workbench_.history.undoName() : workbench_.history.redoName();
  const char* label = undo ? "Undo" : "Redo";
  bool ok = false;
  {
    BusyScope busy(*view_);
    view_->setFrozen(true);
    ok = runGuardedWork(label, [&] { return undo ? undoDesignEdit(workbench_) : redoDesignEdit(workbench_); });
    // Thawed on success and failure alike, and before showChangedDesign asks for a redraw.
    view_->setFrozen(false);
  }
  // Also done after a failed step, so that the panels and the view show whatever state the design
  // is now in.
  showChangedDesign();
  // The two-argument form of arg fills both places in one pass, so a percent sign in a step's name
  // is not taken for a place marker. Undoing a step named "set Width" shows "Undo set Width".
  const QString message = QString("%1 %2").arg(label, QString::fromStdString(step));
  statusBar()->showMessage(ok ? message : message + " failed: the console says why");
  return ok;
}

// The pattern texture is rendered first so that the closing redraw can use it; without 3D strokes
// that work is skipped.
void CMainFrame::showChangedDesign() {
  if (workbench_.renderOptions.showStroke3d) view_->renderPatternTexture();
  for (CFoldCtrlView* page : {&paramBar_->foldCtrl(), &sliderBar_->foldCtrl()}) page->followSelection();
  paramBar_->refreshValues();
  refreshChecks();
  redrawView();
}

// The recovery copy follows the undo stack: kept while the design differs from its project file.
void CMainFrame::designMoved() {
  // There is no recovery object before enableRecovery, nor while offerRecovery holds it in a local
  // variable; stack signals then leave the copy alone.
  if (!recovery_) return;
  if (undo_->stack().isClean())
    recovery_->discard();
  else
    recovery_->designChanged();
}

// Brings the project path and undo state in line with a command, matched by its table name; other
// commands leave both untouched.
void CMainFrame::adoptProject(const QString& commandName, const QString& file) {
  if (commandName == "Load Shapes" || commandName == "ImportModel") {
    setProjectPath(file);
  } else if (commandName == "Save Shapes") {
    // Takes the path from projectFileToWrite rather than the name as picked, so that the title and
    // the next Save refer to that path.
    setProjectPath(QString::fromStdString(projectFileToWrite(file.toStdString())));
    // Marks the present index as clean, so undoing past this point makes the design count as
    // changed again. The signal also reaches designMoved, which discards the recovery copy.
    undo_->stack().setClean();
  } else if (commandName == "clear") {
    // What was cleared is left for good (the question came first): a new, untitled design.
    workbench_.history.clear();
    setProjectPath(QString());
  }
}

// An untitled design has no file to write to and goes through the file dialog. The result tells
// settleUnsavedChanges whether it may go on.
bool CMainFrame::save() {
  if (projectPath_.isEmpty()) return saveAs();
  return runCommand(*findCommand("Save Shapes"), projectPath_);
}

bool CMainFrame::saveAs() {
  const Command& command = *findCommand("Save Shapes");
  const QString defaultName = projectPath_.isEmpty() ? QString() : QFileInfo(projectPath_).fileName();
  const QString file = dialogs_.saveFile(this, command.name, qtFileFilter(command.filter), defaultName, dialogFolder());
  // A cancelled dialog counts as not saved, so an action waiting on the save does not go ahead.
  if (file.isEmpty()) return false;
  return runCommand(command, file);
}

// True means the caller may leave the design. Choosing Save gives true only if the save succeeded,
// while Discard merely gives permission: the design and the undo stack stay as they are.
bool CMainFrame::settleUnsavedChanges() {
  if (undo_->stack().isClean()) return true;
  switch (dialogs_.askToSaveChanges(this, projectName())) {
    case UnsavedChoice::Save:
      return save();
    case UnsavedChoice::Discard:
      return true;
    case UnsavedChoice::Cancel:
      break;
  }
  return false;
}

// The frame owns the object; the returned pointer stays valid across offerRecovery, which moves
// the ownership out and back but not the object itself.
DesignRecovery* CMainFrame::enableRecovery(const QString& folder) {
  recovery_ = std::make_unique<DesignRecovery>(workbench_, folder);
  recovery_->setOriginalProject(projectPath_);
  return recovery_.get();
}

// Returns true only when a copy was loaded. A refused copy is discarded, while one that fails to
// load is kept.
bool CMainFrame::offerRecovery() {
  if (!recovery_ || !recovery_->found()) return false;
  const QString when = recovery_->savedAt().toString("yyyy-MM-dd hh:mm");
  if (!dialogs_.askYesNo(this, QString("Restore the unsaved design from %1?").arg(when))) {
    recovery_->discard();
    return false;
  }
  // Loading leaves a clean design for a moment, which must not remove the copy being loaded.
  std::unique_ptr<DesignRecovery> recovery = std::move(recovery_);
  const bool loaded = executeCommand(*findCommand("Load Shapes"), recovery->projectFile());
  // Put back before the failure check, so recovery continues either way, and before the calls
  // below, which need it: setProjectPath passes it the path and resetClean reaches it through
  // designMoved.
  recovery_ = std::move(recovery);
  if (!loaded) return false;
  // The design goes back to the project it came from, so Save writes there and not to the recovery
  // file. An empty path makes it untitled.
  setProjectPath(recovery_->originalProject());
  // Leaves the stack without a clean state, so the restored design counts as unsaved although no
  // edit has been made since loading.
  undo_->stack().resetClean();
  statusBar()->showMessage("Restored the unsaved design of " + projectName());
  return true;
}

}  // namespace corvane
