// The open design as a document: undo and redo in the window, the title, saving, the question
// before unsaved changes are left, and the recovery copy.

#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QUndoStack>
#include <QWindow>

#include "app/design_recovery.h"
#include "app/dlg_para.h"
#include "app/param_grid_page.h"
#include "app/param_page_model.h"
#include "app_test_classes.h"
#include "app_window_fixture.h"
#include "commands/command_table.h"
#include "files/project_file.h"
#include "history/design_edits.h"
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

// A copy of the tote in a folder of its own, which outlives the windows that open it.
struct ToteCopy {
  testing::ScratchDir dir;
  ToteCopy() { fs::copy(testing::sourceDir() / "examples" / "tote", dir / "tote", fs::copy_options::recursive); }
  fs::path project() const { return dir / "tote" / "tote.xml"; }
  QString path() const { return QString::fromStdString(project().string()); }
};

// What a session that ends without closing its window leaves in `folder`: the recovery copy of the
// tote with the selected patch's folds cleared.
void leaveRecoveryCopy(const ToteCopy& tote, const QString& folder) {
  Window crashed;
  DesignRecovery* recovery = crashed.frame.enableRecovery(folder);
  QVERIFY(recovery && recovery->active());
  recovery->setInterval(0);
  QVERIFY(crashed.frame.loadProjectFile(tote.path()));
  QVERIFY(run(crashed, "clearInput"));
  QVERIFY(crashed.frame.isWindowModified());
  QTRY_VERIFY_WITH_TIMEOUT(recovery->savesDone() > 0, 30000);
  recovery->waitForDone();
  QVERIFY(fs::exists(fs::path(recovery->projectFile().toStdString())));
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
  QCOMPARE(undo->shortcuts(),
           QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}));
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

  // While an edit is open (a drag) the history takes no step back, and the stack stays with it.
  beginDesignEdit(w.workbench);
  w.trigger("Edit", "Undo");
  QTRY_COMPARE(w.frame.undoStack().index(), 2);
  QVERIFY(endDesignEdit(w.workbench) == false);
  QCOMPARE(w.workbench.sheetParams.meshReso, 0.3);
  QCOMPARE(undo->text(), QString("Undo set mesh reso"));
  w.trigger("Edit", "Undo");
  QCOMPARE(w.workbench.sheetParams.meshReso, refined.params.meshReso);
  QCOMPARE(w.frame.undoStack().index(), 1);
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

void AppDocumentTest::recoveryCopyFollowsTheUnsavedDesign() {
  testing::ScratchDir data;
  const fs::path folder = data / "recovery";
  const fs::path copy = folder / "recovery.xml";
  Window w;
  DesignRecovery& recovery = *w.frame.enableRecovery(QString::fromStdString(folder.string()));
  QVERIFY(recovery.active());
  QVERIFY(!recovery.found());
  recovery.setInterval(0);
  QVERIFY(w.loadTote());
  const fs::path toteFolder = w.dir / "tote";
  const auto filesOf = [](const fs::path& dir) {
    QStringList names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      names << QString::fromStdString(entry.path().string());
    names.sort();
    return names;
  };
  const QStringList projectFiles = filesOf(toteFolder);
  recovery.waitForDone();
  QVERIFY(!fs::exists(copy));  // a loaded project needs no copy

  // An edit is copied, with the project it belongs to noted beside it, and nothing is written beside
  // the project.
  QVERIFY(run(w, "clearInput"));
  QTRY_VERIFY_WITH_TIMEOUT(recovery.savesDone() == 1, 30000);
  recovery.waitForDone();
  QCOMPARE(foldsOnDisk(copy), kClearedFolds);
  QCOMPARE(QString::fromStdString(testing::readFile(folder / "original-project.txt")).trimmed(), w.frame.projectPath());
  QCOMPARE(filesOf(toteFolder), projectFiles);

  // Saving removes it; so does going back to the saved design, and leaving on purpose.
  w.trigger("File", "Save");
  recovery.waitForDone();
  QVERIFY(!fs::exists(folder));
  QVERIFY(run(w, "refineShape"));
  QTRY_VERIFY_WITH_TIMEOUT(fs::exists(copy), 30000);
  w.trigger("Edit", "Undo");
  recovery.waitForDone();
  QVERIFY(!fs::exists(folder));
  QVERIFY(run(w, "refineShape"));
  QTRY_VERIFY_WITH_TIMEOUT(fs::exists(copy), 30000);
  w.dialogs.choices = {UnsavedChoice::Discard};
  w.trigger("File", "Exit");
  QVERIFY(!w.frame.isVisible());
  QVERIFY(!fs::exists(folder));
}

// At most one copy per interval, and none while an edit (a drag) is open: the copy waits for its end
// and holds what it did.
void AppDocumentTest::recoveryCopiesAtMostOncePerIntervalAndNeverDuringAnEdit() {
  testing::ScratchDir data;
  const fs::path folder = data / "recovery";
  Window w;
  DesignRecovery& recovery = *w.frame.enableRecovery(QString::fromStdString(folder.string()));
  constexpr int kInterval = 3000;
  recovery.setInterval(kInterval);
  QVERIFY(w.loadTote());
  QElapsedTimer clock;
  clock.start();
  QVERIFY(material(w).setData(materialValue(w, "mesh reso"), "0.3", Qt::EditRole));
  QTRY_COMPARE_WITH_TIMEOUT(recovery.savesDone(), 1, 30000);  // the first change is copied at once
  QVERIFY(material(w).setData(materialValue(w, "mesh reso"), "0.4", Qt::EditRole));
  QTest::qWait(500);
  QCOMPARE(recovery.savesDone(), 1);

  beginDesignEdit(w.workbench);
  Scene& scene = *w.workbench.scene;
  scene.folds[0].clear();
  const size_t folds = foldCount(scene);
  QTest::qWait(int(std::max<qint64>(500, kInterval + 1000 - clock.elapsed())));
  QCOMPARE(recovery.savesDone(), 1);  // due, but the edit is open
  QVERIFY(endDesignEdit(w.workbench));
  QTRY_COMPARE_WITH_TIMEOUT(recovery.savesDone(), 2, 30000);
  QVERIFY(clock.elapsed() >= kInterval);
  recovery.waitForDone();
  QCOMPARE(foldsOnDisk(folder / "recovery.xml"), folds);
}

void AppDocumentTest::restoreOfferLoadsTheCopyOrRemovesIt() {
  ToteCopy tote;
  testing::ScratchDir data;
  const QString folder = QString::fromStdString((data / "recovery").string());
  leaveRecoveryCopy(tote, folder);
  {
    Window w;
    DesignRecovery& recovery = *w.frame.enableRecovery(folder);
    QVERIFY(recovery.found());
    QCOMPARE(recovery.originalProject(), tote.path());
    w.dialogs.yesNo = {true};
    QVERIFY(w.frame.offerRecovery());
    QCOMPARE(w.dialogs.questions.size(), 1);
    static const QRegularExpression question(R"(^Restore the unsaved design from \d{4}-\d\d-\d\d \d\d:\d\d\?$)");
    QVERIFY2(question.match(w.dialogs.questions[0]).hasMatch(), qPrintable(w.dialogs.questions[0]));
    // The copy's design, unsaved, under its project's name.
    QCOMPARE(foldCount(*w.workbench.scene), kClearedFolds);
    QCOMPARE(w.workbench.scene->patchCount(), 2);
    QCOMPARE(w.frame.projectPath(), tote.path());
    QCOMPARE(shownTitle(w), QString("tote.xml* \u2014 Tarvelle"));
    recovery.waitForDone();
    QVERIFY(fs::exists(fs::path(recovery.projectFile().toStdString())));  // until it is saved
    w.trigger("File", "Save");
    QVERIFY(w.dialogs.asked.isEmpty());
    QCOMPARE(foldsOnDisk(tote.project()), kClearedFolds);
    recovery.waitForDone();
    QVERIFY(!fs::exists(data / "recovery"));
  }
  const ToteCopy untouched;
  leaveRecoveryCopy(untouched, folder);
  {
    Window w;
    DesignRecovery& recovery = *w.frame.enableRecovery(folder);
    QVERIFY(recovery.found());
    w.dialogs.yesNo = {false};
    QVERIFY(!w.frame.offerRecovery());
    recovery.waitForDone();
    QVERIFY(!fs::exists(data / "recovery"));
    QCOMPARE(w.workbench.scene->patchCount(), 0);
    QVERIFY(!w.frame.isWindowModified());
  }
  // Nothing left: nothing offered.
  Window w;
  QVERIFY(!w.frame.enableRecovery(folder)->found());
  QVERIFY(!w.frame.offerRecovery());
  QVERIFY(w.dialogs.questions.isEmpty());
}

namespace {

// Runs xdotool with `arguments`; its output, or nothing when it failed or took too long.
QString xdotool(const QStringList& arguments) {
  QProcess tool;
  tool.start("xdotool", arguments);
  if (!tool.waitForFinished(15000)) {
    tool.kill();
    tool.waitForFinished();
    return {};
  }
  return tool.exitCode() == 0 ? QString(tool.readAllStandardOutput()).trimmed() : QString();
}

// The first window of process `pid` whose name matches `pattern`, waiting for it up to a minute; 0
// when none came.
QString windowOf(qint64 pid, const QString& pattern) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 60000) {
    const QString found =
        xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(pid), "--name", pattern});
    if (!found.isEmpty()) return found.split('\n').front();
    QTest::qWait(200);
  }
  return {};
}

// Keys typed into window `id` once it has the focus.
bool typeInto(const QString& id, const QString& keys) {
  if (id.isEmpty()) return false;
  xdotool({"windowfocus", "--sync", id});
  QProcess tool;
  tool.start("xdotool", {"key", "--clearmodifiers", keys});
  return tool.waitForFinished(15000) && tool.exitCode() == 0;
}

}  // namespace

// The application itself, started on the test's display: it offers the copy a killed session left,
// shows the restored design as unsaved, and on Exit asks; Discard ends the process and the copy.
void AppDocumentTest::applicationOffersTheCopyAndDiscardAtExitEndsIt() {
  if (QStandardPaths::findExecutable("xdotool").isEmpty()) QSKIP("xdotool is not available");
  ToteCopy tote;
  testing::ScratchDir home;
  // Where the application keeps its copy under this home.
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((home / "data").string()));
  const QString folder = defaultRecoveryFolder();
  if (oldData.isEmpty())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", oldData);
  QVERIFY(folder.startsWith(QString::fromStdString((home / "data").string())));
  leaveRecoveryCopy(tote, folder);

  QProcess app;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", QString::fromStdString(home.path().string()));
  environment.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
  app.setProcessEnvironment(environment);
  app.setProcessChannelMode(QProcess::MergedChannels);
  app.start(CORVANE_APP, QStringList());
  QVERIFY(app.waitForStarted(30000));
  const auto stop = qScopeGuard([&app] {
    if (app.state() == QProcess::NotRunning) return;
    app.kill();
    app.waitForFinished();
  });
  QVERIFY2(typeInto(windowOf(app.processId(), "^Tarvelle$"), "alt+y"), "no restore question");
  QVERIFY2(typeInto(windowOf(app.processId(), R"(^tote\.xml\* )"), "ctrl+q"), "no restored, unsaved tote");
  QVERIFY2(typeInto(windowOf(app.processId(), "^Tarvelle$"), "alt+d"), "no question at exit");
  QVERIFY2(app.waitForFinished(60000), "the application did not end");
  QCOMPARE(app.exitStatus(), QProcess::NormalExit);
  QVERIFY2(app.exitCode() == 0, app.readAll().right(4000).constData());
  QVERIFY(!fs::exists(fs::path(folder.toStdString())));
  QCOMPARE(foldsOnDisk(tote.project()), kToteFolds);  // discarded: the project is as it was
}

}  // namespace corvane
