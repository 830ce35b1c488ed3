// The open design as a document: undo and redo in the window, the title, saving, the question
// before unsaved changes are left, and the recovery copy.

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QUndoStack>
#include <QWindow>

#include "app/dlg_para.h"
#include "app/param_grid_page.h"
#include "app/param_page_model.h"
#include "app_test_classes.h"
#include "app_window_fixture.h"
#include "commands/command_table.h"
#include "files/project_file.h"
#include "model/design_snapshot.h"

namespace corvane {

namespace {

DesignSnapshot designOf(const Workbench& workbench) { return captureDesign(*workbench.scene, workbench.sheetParams); }

bool run(Window& w, const char* command) { return w.frame.runCommand(*findCommand(command), QString()); }

size_t foldCount(const Scene& scene) {
  size_t count = 0;
  for (const auto& folds : scene.folds) count += folds.size();
  return count;
}

// The folds of the project at `path`, read by a workbench of its own.
size_t foldsOnDisk(const fs::path& path) {
  Workbench reader;
  if (!loadProject(reader, path.string())) return size_t(-1);
  return foldCount(*reader.scene);
}

ParamPageModel& material(Window& w) { return w.frame.paramBar().gridPage("Material")->model(); }

// The value cell of `label` on the parameter panel's Material page.
QModelIndex materialValue(Window& w, const char* label) { return material(w).valueIndex(label); }

QString shownTitle(Window& w) { return w.frame.windowHandle()->title(); }

// The tote's four folds, and the one left when "clearInput" took the selected patch's away.
constexpr size_t kToteFolds = 4;
constexpr size_t kClearedFolds = 1;

// The tote loaded, the selected patch's folds taken away by "clearInput": unsaved changes.
void editTote(Window& w) {
  QVERIFY(w.loadTote());
  QCOMPARE(foldCount(*w.workbench.scene), kToteFolds);
  QVERIFY(run(w, "clearInput"));
  QCOMPARE(foldCount(*w.workbench.scene), kClearedFolds);
  QVERIFY(w.frame.isWindowModified());
}

QAction* firstRecentFile(Window& w) {
  QMenu* file = w.frame.menuBar()->actions().front()->menu();
  for (QAction* action : file->actions())
    if (action->text().startsWith("&1 ")) return action;
  return nullptr;
}

}  // namespace

void AppDocumentTest::titleNamesTheProjectAndMarksUnsavedChanges() {
  Window w;
  QCOMPARE(shownTitle(w), QString("Untitled \u2014 Tarvelle"));
  QVERIFY(w.loadTote());
  QCOMPARE(w.frame.windowTitle(), QString("tote.xml[*] \u2014 Tarvelle"));
  QCOMPARE(shownTitle(w), QString("tote.xml \u2014 Tarvelle"));
  QCOMPARE(w.frame.projectPath(), QString::fromStdString((w.dir / "tote" / "tote.xml").string()));
  QVERIFY(run(w, "refineShape"));
  QCOMPARE(shownTitle(w), QString("tote.xml* \u2014 Tarvelle"));
  // Back at the loaded design the mark goes; forward again it comes back.
  w.trigger("Edit", "Undo");
  QCOMPARE(shownTitle(w), QString("tote.xml \u2014 Tarvelle"));
  w.trigger("Edit", "Redo");
  QCOMPARE(shownTitle(w), QString("tote.xml* \u2014 Tarvelle"));
}

void AppDocumentTest::undoAndRedoWalkTheDesignSteps() {
  Window w;
  QAction* undo = w.frame.action("Edit", "Undo");
  QAction* redo = w.frame.action("Edit", "Redo");
  QVERIFY(undo && redo);
  QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  QCOMPARE(redo->shortcuts(),
           QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
  QVERIFY(!undo->isEnabled() && !redo->isEnabled());
  QVERIFY(w.loadTote());
  QVERIFY(!undo->isEnabled());  // a loaded project starts a new history
  const DesignSnapshot loaded = designOf(w.workbench);
  QVERIFY(run(w, "refineShape"));
  const DesignSnapshot refined = designOf(w.workbench);
  QVERIFY(run(w, "clearInput"));
  QCOMPARE(undo->text(), QString("Undo clearInput"));
  QVERIFY(!redo->isEnabled());

  // Undo and redo retrace the steps exactly; the panels show each design.
  const QModelIndex meshReso = materialValue(w, "mesh reso");
  w.trigger("Edit", "Undo");
  QVERIFY(sameDesign(designOf(w.workbench), refined));
  QCOMPARE(foldCount(*w.workbench.scene), kToteFolds);
  QCOMPARE(undo->text(), QString("Undo refineShape"));
  QCOMPARE(redo->text(), QString("Redo clearInput"));
  w.trigger("Edit", "Undo");
  QVERIFY(sameDesign(designOf(w.workbench), loaded));
  QCOMPARE(meshReso.data().toString(), QString("0.200"));
  QVERIFY(!undo->isEnabled());
  w.trigger("Edit", "Redo");
  QVERIFY(sameDesign(designOf(w.workbench), refined));
  QCOMPARE(meshReso.data().toString(), QString("0.160"));
  QCOMPARE(w.frame.undoStack().index(), 1);
  QCOMPARE(w.workbench.history.undoCount(), size_t(1));
  QCOMPARE(w.workbench.history.redoCount(), size_t(1));
  // A new step drops what could be redone, in the window as in the history.
  QVERIFY(material(w).setData(meshReso, "0.3", Qt::EditRole));
  QVERIFY(!redo->isEnabled());
  QCOMPARE(w.workbench.history.redoCount(), size_t(0));
  QCOMPARE(w.frame.undoStack().count(), 2);
  QCOMPARE(w.workbench.history.undoCount(), size_t(2));
  QCOMPARE(undo->text(), QString("Undo set mesh reso"));
}

// A parameter edit is a step named by its label; the stack keeps as many steps as the history, the
// oldest going first.
void AppDocumentTest::parameterEditsAreNamedStepsKeptUpToTheLimit() {
  Window w;
  ParamPageModel& material = w.frame.paramBar().gridPage("Material")->model();
  const QModelIndex meshReso = material.valueIndex("mesh reso");
  QVERIFY(material.setData(meshReso, "0.5", Qt::EditRole));
  QCOMPARE(w.frame.action("Edit", "Undo")->text(), QString("Undo set mesh reso"));
  QVERIFY(!material.setData(meshReso, "-1", Qt::EditRole));  // refused: no step
  QCOMPARE(w.frame.undoStack().count(), 1);
  for (int i = 1; i <= int(kUndoStepLimit); ++i)
    QVERIFY(material.setData(meshReso, QString::number(0.5 + 0.01 * i), Qt::EditRole));
  QCOMPARE(w.frame.undoStack().count(), int(kUndoStepLimit));
  QCOMPARE(w.workbench.history.undoCount(), kUndoStepLimit);
  while (w.frame.undoStack().canUndo()) w.frame.undoStack().undo();
  QVERIFY(!w.workbench.history.canUndo());
  // The first edit fell off the end: undoing everything stops after it.
  QCOMPARE(w.workbench.sheetParams.meshReso, 0.5);
  QCOMPARE(meshReso.data().toString(), QString("0.500"));
  // The first step's place was never clean again: the design differs from the (empty) start.
  QVERIFY(w.frame.isWindowModified());
}

void AppDocumentTest::saveWritesTheOpenProjectAndSaveAsAsks() {
  Window w;
  editTote(w);
  const fs::path tote = w.dir / "tote" / "tote.xml";
  w.trigger("File", "Save");
  QVERIFY(w.dialogs.asked.isEmpty());
  QVERIFY(!w.frame.isWindowModified());
  QCOMPARE(foldsOnDisk(tote), kClearedFolds);

  // Save As starts in the project's folder with its name, and the new file becomes the project.
  const QString toteFolder = QString::fromStdString((w.dir / "tote").string());
  QVERIFY(material(w).setData(materialValue(w, "mesh reso"), "0.3", Qt::EditRole));
  w.dialogs.answers = {QString::fromStdString((w.dir / "copy").string())};
  w.trigger("File", "Save Shapes");
  QCOMPARE(w.dialogs.defaultNames, QStringList({"tote.xml"}));
  QCOMPARE(w.dialogs.folders, QStringList({toteFolder}));
  QVERIFY(fs::exists(w.dir / "copy.xml"));
  QCOMPARE(w.frame.projectPath(), QString::fromStdString((w.dir / "copy.xml").string()));
  QCOMPARE(shownTitle(w), QString("copy.xml \u2014 Tarvelle"));
  // The next file dialog starts beside the new project.
  w.dialogs.answers = {QString()};
  w.trigger("File", "Load Shapes");
  QCOMPARE(w.dialogs.folders.last(), QString::fromStdString(w.dir.path().string()));
  // Nothing is asked when nothing changed.
  QVERIFY(w.dialogs.questions.isEmpty());
}

void AppDocumentTest::unsavedChangesAreNeverLeftWithoutAQuestion() {
  const QStringList question = {"Save changes to tote.xml?"};
  const auto act = [](Window& w, const QString& action) {
    if (action != "recent file") {
      w.trigger("File", qPrintable(action));
    } else if (QAction* recent = firstRecentFile(w)) {
      recent->trigger();
    }
  };
  const QStringList actions = {"Exit", "Load Shapes", "clear", "recent file"};
  {
    // Cancel keeps everything as it was.
    Window w;
    editTote(w);
    for (const QString& action : actions) {
      qInfo() << "Cancel at" << action;
      w.dialogs.choices = {UnsavedChoice::Cancel};
      w.dialogs.questions.clear();
      act(w, action);
      QCOMPARE(w.dialogs.questions, question);
      QVERIFY(w.frame.isVisible());
      QVERIFY(w.frame.isWindowModified());
      QCOMPARE(w.workbench.scene->patchCount(), 2);
      QCOMPARE(foldCount(*w.workbench.scene), kClearedFolds);
    }
    QVERIFY(w.dialogs.asked.isEmpty());
    QCOMPARE(foldsOnDisk(w.dir / "tote" / "tote.xml"), kToteFolds);
  }
  // Discard goes on; Save saves to the project file, then goes on.
  for (const UnsavedChoice choice : {UnsavedChoice::Discard, UnsavedChoice::Save}) {
    for (const QString& action : actions) {
      const bool save = choice == UnsavedChoice::Save;
      qInfo() << (save ? "Save at" : "Discard at") << action;
      Window w;
      editTote(w);
      const fs::path tote = w.dir / "tote" / "tote.xml";
      w.dialogs.choices = {choice};
      w.dialogs.answers = {QString::fromStdString(tote.string())};  // Load Shapes opens the tote again
      act(w, action);
      QCOMPARE(w.dialogs.questions, question);
      QCOMPARE(foldsOnDisk(tote), save ? kClearedFolds : kToteFolds);
      if (action == "Exit") {
        QVERIFY(!w.frame.isVisible());
        continue;
      }
      QVERIFY(!w.frame.isWindowModified());
      if (action == "clear") {
        QCOMPARE(w.workbench.scene->patchCount(), 0);
        QCOMPARE(shownTitle(w), QString("Untitled \u2014 Tarvelle"));
        QVERIFY(!w.frame.action("Edit", "Undo")->isEnabled());
      } else {
        QCOMPARE(w.workbench.scene->patchCount(), 2);  // the project opened again from its file
        QCOMPARE(foldCount(*w.workbench.scene), save ? kClearedFolds : kToteFolds);
      }
    }
  }
  {
    // An untitled design is saved through Save As; cancelling that cancels the exit.
    Window w;
    QVERIFY(material(w).setData(materialValue(w, "mesh reso"), "0.3", Qt::EditRole));
    w.dialogs.choices = {UnsavedChoice::Save};
    w.dialogs.answers = {QString()};
    w.trigger("File", "Exit");
    QCOMPARE(w.dialogs.questions, QStringList({"Save changes to Untitled?"}));
    QCOMPARE(w.dialogs.asked, QStringList({"Save Shapes"}));
    QVERIFY(w.frame.isVisible());
    QVERIFY(w.frame.isWindowModified());
    // A save that fails cancels it too.
    testing::writeFile(w.dir / "blocker", "a file, not a folder\n");
    w.dialogs.choices = {UnsavedChoice::Save};
    w.dialogs.answers = {QString::fromStdString((w.dir / "blocker" / "x.xml").string())};
    w.trigger("File", "Exit");
    QCOMPARE(w.dialogs.asked.size(), 2);
    QVERIFY(w.frame.isVisible());
    QVERIFY(w.frame.isWindowModified());
  }
}

}  // namespace corvane
