/*
 * Runs the commands behind the main window's menus. A design command passes from runFromMenu(),
 * which settles unsaved changes and gets a file, to runCommand(), which records the project after
 * a success, and on to executeCommand(), which does the work under a frozen view and then
 * refreshes the window whether it succeeded or not. The window's own commands, such as screen
 * capture and the camera turn, go through runWindowCommand() instead. Results and failures are
 * reported in the status bar, with details on the console.
 */
#include <QBuffer>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageWriter>
#include <QStatusBar>
#include <QToolBar>

#include "app/busy_state.h"
#include "app/corvane_view.h"
#include "app/dlg_para.h"
#include "app/main_frame.h"
#include "app/recent_files.h"
#include "app/user_dialogs.h"
#include "commands/command_table.h"
#include "model/workbench.h"
#include "numerics/console.h"
#include "numerics/guarded_work.h"
#include "numerics/staged_file.h"
#include "view/camera_framing.h"

namespace corvane {

namespace {

constexpr const char* kScreenshotFilter = "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||";
constexpr int kCaptureWaitMs = 120000;

// The commands whose file enters the recent files. All of them but "Save Shapes" also make
// executeCommand() frame the design anew.
bool isProjectCommand(const QString& name) {
  return name == "Load Shapes" || name == "ImportModel" || name == "Save Shapes";
}

// The commands that put another design in place of the open one.
bool replacesDesign(const QString& name) { return name == "Load Shapes" || name == "ImportModel" || name == "clear"; }

}  // namespace

void CMainFrame::runFromMenu(const Command& command) {
  const QString name = command.name;
  // saveAs() asks for the file itself, so this branch must leave before the dialog below asks a
  // second time.
  if (name == "Save Shapes") {
    saveAs();
    return;
  }
  // Asked before the file dialog: a cancel or a failed save here ends the command with the open
  // design untouched.
  if (replacesDesign(name) && !settleUnsavedChanges()) return;
  QString file;
  if (command.file != CommandFile::None) {
    const QString filter = qtFileFilter(command.filter);
    file = command.file == CommandFile::Open ? dialogs_.openFile(this, command.name, filter, dialogFolder())
                                             : dialogs_.saveFile(this, command.name, filter, QString(), dialogFolder());
    if (file.isEmpty()) return;  // cancelled: nothing happens
  }
  runCommand(command, file);
}

bool CMainFrame::runCommand(const Command& command, const QString& file) {
  const bool ok = executeCommand(command, file);
  // A failed command leaves the recent files and the open project as they were.
  if (!ok) return false;
  if (isProjectCommand(command.name)) {
    addRecentFile(file);
    fillRecentFiles();
  }
  adoptProject(command.name, file);
  return true;
}

bool CMainFrame::executeCommand(const Command& command, const QString& file) {
  const QString name = command.name;
  QElapsedTimer clock;
  clock.start();
  bool ok = false;
  {
    // The scope ends before the framing and redrawing below, so that those work on a view that is
    // no longer frozen and can show the new design.
    BusyScope busy(*view_);
    view_->setFrozen(true);
    statusBar()->showMessage(name + "...");
    // Running out of memory ends the command, not the application: the design stays open.
    ok = runGuardedWork(command.name, [&] { return runDesignCommand(workbench_, command, file.toStdString()); });
    view_->setFrozen(false);
  }
  // "Save Shapes" is left out because saving gives no reason to move the user's cameras.
  if (ok && ((name != "Save Shapes" && isProjectCommand(name)) || name == "ImportFOLD")) {
    // A loaded design (or imported crease pattern) is seen whole in both halves, its pattern on the
    // 3-D sheets when the stroke display is on.
    view_->syncSize();
    frameDesign(*view_, workbench_);
    if (workbench_.renderOptions.showStroke3d && selectedMesh(*workbench_.scene)) rerenderForTexture();
  }
  // Read after the framing and the texture, so the time shown includes them; the message also
  // replaces the one rerenderForTexture() may have left.
  const QString took = QString::number(clock.elapsed() / 1000.0, 'f', 2);
  statusBar()->showMessage(ok ? name + " done in " + took + " s" : name + " failed: the console says why");
  refreshSeamReport(ok && name == "doSewOptimize");
  refreshChecks();
  paramBar_->refreshValues();  // a command may have changed parameters ("refineShape": mesh reso)
  redrawView();
  return ok;
}

bool CMainFrame::loadProjectFile(const QString& path) {
  const Command* load = findCommand("Load Shapes");
  // Made absolute, so that the recent files entry and the project path do not depend on the
  // current folder.
  return runCommand(*load, QFileInfo(path).absoluteFilePath());
}

void CMainFrame::redrawView() { view_->update(); }

void CMainFrame::runWindowCommand(const QString& name) {
  if (name == "CaptureScreen") {
    captureScreen();
  } else if (name == "Exit") {
    // close() goes through closeEvent(), which may refuse, so the window can still be open when
    // the refresh at the end runs.
    close();
  } else if (name == "Save") {
    save();
  } else if (name == "Toolbar") {
    // isHidden() tells whether the bar itself was hidden, whereas isVisible() would also be false
    // while the whole window is not shown.
    toolBar_->setVisible(toolBar_->isHidden());
  } else if (name == "Status Bar") {
    statusBar()->setVisible(statusBar()->isHidden());
  } else if (name == "Parameter panel") {
    toggleDock(*parameterPanel_);
  } else if (name == "Fold sliders") {
    toggleDock(*sliderPanel_);
  } else if (name == "Console") {
    toggleDock(*consolePanel_);
  } else if (name == "SaveCamera") {
    for (int i : {0, 1}) view_->camera(i).Store();
  } else if (name == "LoadCamera") {
    for (int i : {0, 1}) view_->camera(i).Recall();
  } else if (name == "rotateCamera") {
    rotateCamera();
  } else if (name == "About") {
    dialogs_.about(this);
  } else if (name == "rerenderForTexture") {
    rerenderForTexture();
  } else if (name == "Seam report") {
    seamPanel_->setVisible(seamPanel_->isHidden());
  } else if (name == "Export cut files") {
    exportCutFiles();
  }
  refreshChecks();
  redrawView();
}

void CMainFrame::captureScreen() {
  const QString file =
      dialogs_.saveFile(this, "CaptureScreen", qtFileFilter(kScreenshotFilter), "ScreenShot-001.bmp", dialogFolder());
  if (file.isEmpty()) return;
  // The picture as it will be: with the LIC images still being computed.
  if (!view_->streamlineImages().finish(kCaptureWaitMs))
    console().out("CaptureScreen: the LIC image is not ready; the picture shows the view as it is\n");
  const QImage frame = view_->currentFrame().convertToFormat(QImage::Format_RGB888);
  // The extension chooses the format (BMP, PNG, JPEG, ...); one no writer knows gets a BMP.
  const QByteArray suffix = QFileInfo(file).suffix().toLower().toLatin1();
  // The suffix is in lower case to match Qt's format names: "shot.PNG" is written as PNG, while
  // "shot.xyz" keeps its name but holds a BMP.
  const QByteArray format = QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray("BMP");
  // The picture is encoded in memory first, so a failed encoding never touches the chosen file.
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  // Filled in advance, because a null frame or a failed encoding supplies no message of its own.
  std::string failure = saveFailureMessage(file.toStdString());
  if (frame.isNull() || !frame.save(&buffer, format.constData()) ||
      !writeTextFile(file.toStdString(), encoded.toStdString(), failure)) {
    console().errf("%s\n", failure.c_str());
    statusBar()->showMessage("CaptureScreen: cannot write " + file);
    return;
  }
  statusBar()->showMessage("CaptureScreen: wrote " + file);
}

// Each of the 400 steps is painted at once; input waits until the turn is over.
void CMainFrame::rotateCamera() {
  BusyScope busy(*view_);
  // repaint() does nothing while a widget's updates are disabled, and each step of the turn has to
  // be painted.
  view_->setUpdatesEnabled(true);
  QElapsedTimer clock;
  clock.start();
  int frames = 0;
  runRotateAnimation(view_->camera(1), [this, &frames] {
    view_->repaint();
    // Lets other events run between the steps; user input stays queued rather than being lost.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ++frames;
  });
  statusBar()->showMessage(
      QString("rotateCamera: %1 frames in %2 s").arg(frames).arg(clock.elapsed() / 1000.0, 0, 'f', 2));
}

void CMainFrame::rerenderForTexture() {
  CSheetMesh* sheet = selectedMesh(*workbench_.scene);
  // Doubles as the result: empty at the end means the texture was written. The sheet is tested
  // before it is dereferenced, and a success clears any text the call may have left.
  QString why;
  if (!workbench_.renderOptions.showStroke3d)
    why = "showStroke3d is off";
  else if (!sheet)
    why = "no patch selected";
  else if (view_->renderPatternTexture(*sheet, "test.pfm", why))
    why.clear();
  if (why.isEmpty()) {
    statusBar()->showMessage("rerenderForTexture: wrote test.pfm");
    return;
  }
  statusBar()->showMessage("rerenderForTexture: " + why);
  console().outf("rerenderForTexture: %s\n", why.toUtf8().constData());
}

}  // namespace corvane
