/*
 * Drives a real main window the way a user does, through menu commands, mouse and keys, and checks
 * what follows: widget state, pixels of the view, files in the scratch folder, console text and
 * fields of the workbench. Each test builds its own Window, so no design, camera or switch carries
 * over from one to the next. Commands run through Window::trigger, and the file dialogs they open
 * take their reply from the scripted queue, which therefore has to be filled before the trigger.
 * Pictures are compared as RGB frames, and console output is caught by a ConsoleCapture that must
 * be alive while the command runs.
 */
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <deque>
#include <filesystem>
#include <new>

#include "app/busy_state.h"
#include "app/corvane_view.h"
#include "app/main_frame.h"
#include "app/menu_layout.h"
#include "app/user_dialogs.h"
#include "app_test_classes.h"
#include "app_window_fixture.h"
#include "model/workbench.h"
#include "support/progress_sinks.h"
#include "support/test_support.h"

namespace corvane {

namespace {

std::string readAll(const fs::path& path) { return testing::readFile(path); }

}  // namespace

void AppWindowTest::startsWithTitleToolBarAndPanels() {
  Window w;
  // The "[*]" is Qt's placeholder for the unsaved-changes mark; windowTitle() returns it
  // unexpanded, so it belongs in the expected text.
  QCOMPARE(w.frame.windowTitle(), QString("Untitled[*] \u2014 Tarvelle"));
  QVERIFY(!w.frame.isWindowModified());
  QToolBar& bar = w.frame.toolBar();
  QCOMPARE(bar.iconSize(), QSize(36, 36));
  QStringList buttons;
  for (QAction* action : bar.actions()) {
    // Separators enter the list as "|", so the comparison below checks the grouping of the buttons
    // as well as their order.
    buttons << (action->isSeparator() ? "|" : action->text());
    if (action->isSeparator()) continue;
    QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
    QVERIFY2(!action->toolTip().isEmpty(), qPrintable(action->text()));
  }
  QCOMPARE(buttons, QStringList({"Load Shapes", "|", "delete sketch", "pickParam", "paramBrush", "|", "stepShpMatch",
                                 "refineShape"}));
  QStringList menus;
  // The ampersand only marks the keyboard mnemonic; removing it keeps the check independent of
  // which letter is underlined.
  for (QAction* menu : w.frame.menuBar()->actions()) menus << menu->text().remove('&');
  QCOMPARE(menus, QStringList({"File", "Edit", "View", "status", "Help", "Test", "thickFold"}));
  QCOMPARE(w.frame.action("File", "Load Shapes")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  QCOMPARE(w.frame.action("File", "Save")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  QCOMPARE(w.frame.action("File", "Save Shapes")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  QCOMPARE(w.frame.action("File", "Exit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  QCOMPARE(w.frame.action("Help", "About")->shortcut(), QKeySequence(Qt::Key_F1));
  QVERIFY(!w.frame.action("status", "SketchFold")->isEnabled());

  // The parameter panel: hidden at first, docked at the right edge; the View menu brings it up
  // there, beside the view, its full height.
  QDockWidget& panel = w.frame.parameterPanel();
  QVERIFY(panel.isHidden());
  QVERIFY(!panel.isFloating());
  QCOMPARE(w.frame.dockWidgetArea(&panel), Qt::RightDockWidgetArea);
  QVERIFY(!w.frame.sliderPanel().isHidden());
  QVERIFY(!w.frame.sliderPanel().isFloating());
  w.trigger("View", "Parameter panel");
  QVERIFY(!panel.isHidden());
  // The geometry checks below need the dock laid out, which is certain only once the panel has
  // been exposed.
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  QVERIFY(w.frame.action("View", "Parameter panel")->isChecked());
  QVERIFY(panel.width() >= 260);
  // QRect::right() is the last column inside the rectangle, so a panel touching the edge of a 1000
  // pixel wide frame has right() == 999 and a gap of 0; up to 4 pixels of margin are accepted.
  QVERIFY(w.frame.width() - 1 - panel.geometry().right() <= 4);
  // With y growing downwards, this means the panel reaches past the top of the slider panel: the
  // right dock keeps the corner and is not cut short above the sliders.
  QVERIFY(panel.geometry().bottom() > w.frame.sliderPanel().geometry().top());
  w.trigger("View", "Parameter panel");
  QVERIFY(panel.isHidden());
  QVERIFY(!w.frame.action("View", "Parameter panel")->isChecked());
}

// Judges the picture by proportions and colour counts, not against a stored image, so small
// differences in rendering do not matter. The left half of the frame is the pattern and the right
// half the 3-D view; the 4 columns on either side of the middle are left out of both.
void AppWindowTest::loadedToteShowsPatternAndFoldedSheet() {
  Window w;
  QVERIFY(w.loadTote());
  const QImage image = w.frameImage();
  const int half = image.width() / 2;
  QVERIFY(image.width() > 100 && image.height() > 100);
  // Left: the 0.8 grey pattern square around the patches, and the coloured fold bands on them.
  QVERIFY(share(image, 0, half - 4, [](QRgb p) { return isGrey(p, 204); }) > 0.2);
  QVERIFY(share(image, 0, half - 4, isColoured) > 0.01);
  // Right: a shaded folded sheet on the background: many pixels that are not background, in
  // several shades.
  const QRgb background = image.pixel(image.width() - 2, 2);
  // The background colour is sampled near the top right corner, which relies on the folded sheet
  // not reaching that far.
  QVERIFY(share(image, half + 4, image.width(), [&](QRgb p) { return p != background; }) > 0.02);
  QSet<QRgb> shades;
  for (int y = 0; y < image.height(); ++y)
    for (int x = half + 4; x < image.width(); ++x)
      if (image.pixel(x, y) != background) shades.insert(image.pixel(x, y));
  // A sheet filled with one flat colour would pass the share check above but give only a few
  // shades here; more than 50 shows that lighting varies over the folds.
  QVERIFY(shades.size() > 50);
}

void AppWindowTest::everyMenuCommandRunsOnAnEmptyScene() {
  Window w;
  // Each file dialog gets a file of the scratch folder named after its command (open dialogs
  // name a file that is not there, so the command reports it and goes on).
  for (const MenuEntry& entry : menuLayout()) {
    // Entries of these two kinds are not commands that can be triggered by their name.
    if (entry.kind == MenuEntryKind::RecentFiles || entry.kind == MenuEntryKind::Disabled) continue;
    // Exit closes the window, so it has to wait until the other commands have run and been
    // checked.
    if (QString(entry.name) == "Exit") continue;
    // Assigning replaces the whole queue, so an answer that a command without a dialog left unused
    // cannot reach the next one. "CaptureScreen", for example, gets "CaptureScreen.out" in the
    // scratch folder, and that name is looked for after the loop.
    w.dialogs.answers = {QString::fromStdString((w.dir / (std::string(entry.name) + ".out")).string())};
    w.frame.statusBar()->clearMessage();
    w.trigger(entry.group, entry.name);
  }
  QCOMPARE(w.dialogs.aboutBoxes, 1);
  // The loop triggers each switch once, so the toolbar and the status bar, shown at the start,
  // must both end up hidden.
  QVERIFY(w.frame.toolBar().isHidden());
  QVERIFY(!w.frame.action("View", "Toolbar")->isChecked());
  QVERIFY(w.frame.statusBar()->isHidden());
  QVERIFY(fs::exists(w.dir / "CaptureScreen.out"));
  QVERIFY(fs::exists(w.dir / "createBaseGrid.out"));
  // ExportPTS is given a file name like the others but creates no file.
  QVERIFY(!fs::exists(w.dir / "ExportPTS.out"));
  w.trigger("File", "Exit");
  // Had Exit asked about unsaved changes, the empty choices queue would have answered Discard, so
  // the question could not keep the window open.
  QVERIFY(!w.frame.isVisible());
}

void AppWindowTest::cancelledDialogsWriteNothing() {
  Window w;
  QVERIFY(w.loadTote());
  const fs::path folder = w.dir / "saved";
  fs::create_directories(folder);
  for (const char* name : {"Save Shapes", "Export2Obj", "CaptureScreen", "createBaseGrid"}) {
    w.dialogs.answers = {QString()};
    // The comparison goes through std::string because two const char pointers would be compared by
    // address. createBaseGrid is the one command of the four that sits in the Test menu.
    w.trigger(name == std::string("createBaseGrid") ? "Test" : "File", name);
  }
  QVERIFY(fs::is_empty(folder));
  // Loading the tote goes straight to loadProjectFile and asks nothing, so four titles mean that
  // each of the four commands did open its dialog and was cancelled there.
  QCOMPARE(w.dialogs.asked.size(), 4);
  // A cancelled load keeps the design.
  w.dialogs.answers = {QString()};
  w.trigger("File", "Load Shapes");
  // The tote example has two patches; an emptied or replaced scene would show another count.
  QCOMPARE(w.workbench.scene->patchCount(), 2);
  // ExportPTS asks for a file and writes nothing, saying so.
  testing::ConsoleCapture capture;
  w.dialogs.answers = {QString::fromStdString((folder / "points.pwn").string())};
  w.trigger("File", "ExportPTS");
  QVERIFY(fs::is_empty(folder));
  QVERIFY(capture.out().find("nothing written") != std::string::npos);
}

void AppWindowTest::captureScreenWritesABitmapOfTheViewSize() {
  Window w;
  QVERIFY(w.loadTote());
  const fs::path shot = w.dir / "shot.bmp";
  w.dialogs.answers = {QString::fromStdString(shot.string())};
  w.trigger("File", "CaptureScreen");
  QCOMPARE(w.dialogs.defaultNames, QStringList({"ScreenShot-001.bmp"}));
  QVERIFY(fs::exists(shot));
  QProcess identify;
  identify.start("identify", {"-format", "%w %h %m", QString::fromStdString(shot.string())});
  // The checks above need no outside tool and have already counted; only the check of the bitmap's
  // content is skipped where identify cannot run.
  if (!identify.waitForFinished(30000) || identify.exitCode() != 0) QSKIP("ImageMagick's identify is not available");
  const CCorvaneView& view = w.frame.view();
  const QString answer = QString(identify.readAllStandardOutput()).trimmed();
  // Only the start is compared, so a longer format name such as BMP3 passes too. The size comes
  // from DesignView, which measures the picture, while the mouse positions in the camera test come
  // from QWidget.
  QVERIFY2(answer.startsWith(QString("%1 %2 BMP").arg(view.DesignView::width()).arg(view.DesignView::height())),
           qPrintable(answer));
  // A file that cannot be written is reported.
  testing::ConsoleCapture capture;
  // The parent folders do not exist, so the file cannot be opened for writing.
  w.dialogs.answers = {QString::fromStdString((w.dir / "no" / "such" / "folder.bmp").string())};
  w.trigger("File", "CaptureScreen");
  QVERIFY(capture.err().find("Failed to save file to : ") != std::string::npos);
}

void AppWindowTest::rerenderForTextureWritesTheGreyImage() {
  Window w;
  // The command asks for no file name and writes test.pfm into the working folder, so that folder
  // has to be the scratch one before it runs.
  fs::current_path(w.dir.path());  // the scratch folder puts the working folder back
  QVERIFY(w.loadTote());
  const fs::path pfm = w.dir / "test.pfm";  // the working folder, which loading leaves as it is
  // Both sides are made canonical because a temporary folder may be reached through a symbolic
  // link, which would make equal folders differ as text.
  QCOMPARE(fs::canonical(fs::current_path()), fs::canonical(w.dir.path()));
  {
    testing::ConsoleCapture capture;
    w.trigger("Test", "rerenderForTexture");
    QVERIFY(!fs::exists(pfm));
    QVERIFY(capture.out().find("showStroke3d is off") != std::string::npos);
  }
  w.workbench.renderOptions.showStroke3d = 1;
  w.trigger("Test", "rerenderForTexture");
  QVERIFY(fs::exists(pfm));
  const CCorvaneView& view = w.frame.view();
  const int width = view.DesignView::width(), height = view.DesignView::height();
  // In a PFM file "Pf" means one channel, and a negative scale means little-endian floats. The
  // scale is expected with six decimals.
  const std::string header = "Pf\n" + std::to_string(width) + " " + std::to_string(height) + "\n-1.000000\n";
  const std::string data = readAll(pfm);
  QCOMPARE(data.substr(0, header.size()), header);
  // One 4-byte float per pixel follows the header. A 500 by 400 picture has a 21-byte header and
  // 800000 bytes of data, 800021 in all. The cast to size_t comes first so that the product is not
  // computed in int.
  QCOMPARE(data.size(), header.size() + size_t(width) * height * 4);
  // The sheet's texture layout follows the view's shape.
  const CSheetMesh& sheet = *w.workbench.scene->meshes[0];
  // A 500 by 400 view gives 400 / 500 = 0.8; a square or upright one stays at 1.0.
  QCOMPARE(sheet.texAspectU, height < width ? double(height) / width : 1.0);
  // Without this the file of the successful run would still be there and the next absence check
  // would fail.
  fs::remove(pfm);
  {
    testing::ConsoleCapture capture;
    // showStroke3d is still on from above, so the missing selection is the only reason left for
    // the command to decline.
    w.workbench.scene->selectedPatch = -1;
    w.trigger("Test", "rerenderForTexture");
    QVERIFY(!fs::exists(pfm));
    QVERIFY(capture.out().find("no patch selected") != std::string::npos);
  }
}

void AppWindowTest::savedCameraBringsThePictureBack() {
  Window w;
  QVERIFY(w.loadTote());
  const QImage before = w.frameImage();
  w.trigger("View", "SaveCamera");
  // A left drag across the 3-D half turns its camera.
  CCorvaneView& view = w.frame.view();
  // Three quarters of the width lies in the middle of the 3-D half, and the drag of 150 pixels to
  // the left starts there.
  const int y = view.QWidget::height() / 2, x0 = view.QWidget::width() * 3 / 4;
  const auto send = [&](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(x, y), view.mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
  };
  send(QEvent::MouseButtonPress, x0, Qt::LeftButton, Qt::LeftButton);
  // The moves run from x0 to x0 - 140 in steps of 10, fifteen in all, and the release follows at
  // x0 - 150. The left button is passed as held, not as the button of the event, since a move has
  // none of its own.
  for (int x = x0; x > x0 - 150; x -= 10) send(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, x0 - 150, Qt::LeftButton, Qt::NoButton);
  const QImage turned = w.frameImage();
  // Without this check a drag that did nothing would let the comparison after LoadCamera pass for
  // no reason.
  QVERIFY(turned != before);
  w.trigger("View", "LoadCamera");
  QCOMPARE(w.frameImage(), before);
}

void AppWindowTest::switchesOfTheStatusMenuAreExclusive() {
  Window w;
  // The rows form one sequence, each starting from the state the row before it left. With the
  // brush on, pickParam turns it off and itself on; a second pickParam turns both off.
  // SewModeSwitch flips on its own: it leaves the brush on in the sixth row and stays on itself
  // when the brush goes off in the seventh.
  const struct {
    const char* command;
    bool brush, pick, sew;
  } steps[] = {
      {"paramBrush", true, false, false}, {"pickParam", false, true, false},      {"pickParam", false, false, false},
      {"pickParam", false, true, false},  {"paramBrush", true, false, false},     {"SewModeSwitch", true, false, true},
      {"paramBrush", false, false, true}, {"SewModeSwitch", false, false, false},
  };
  const SheetParams& params = w.workbench.sheetParams;
  for (const auto& step : steps) {
    w.trigger("status", step.command);
    QCOMPARE(params.paramBrush != 0, step.brush);
    QCOMPARE(params.pickParam != 0, step.pick);
    QCOMPARE(w.workbench.sewModeOn != 0, step.sew);
    // The check marks are compared as well as the fields, because a command must also clear the
    // mark of the switch it turned off.
    QCOMPARE(w.frame.action("status", "paramBrush")->isChecked(), step.brush);
    QCOMPARE(w.frame.action("status", "pickParam")->isChecked(), step.pick);
    QCOMPARE(w.frame.action("status", "SewModeSwitch")->isChecked(), step.sew);
  }
}

void AppWindowTest::recentFilesListTheLoadedProject() {
  Window w;
  QVERIFY(w.loadTote());
  const QString tote = QString::fromStdString(fs::canonical(w.dir / "tote" / "tote.xml").string());
  QMenu* file = w.frame.menuBar()->actions().front()->menu();
  QVERIFY(file);
  QStringList texts;
  for (QAction* action : file->actions()) texts << action->text();
  // "&1 " is the number of the entry, with the digit as its mnemonic; the path is expected in
  // canonical form.
  QVERIFY2(texts.contains("&1 " + tote), qPrintable(texts.join(", ")));
  // The placeholder entry gives way once there is a real file to list.
  QVERIFY(!w.frame.action("File", "Recent File")->isVisible());
}

// While a command works the view keeps its picture and input waits; the status bar follows the
// command's progress and is clean again afterwards.
void AppWindowTest::busyWindowWaitsForTheCommandAndShowsItsProgress() {
  Window w;
  CCorvaneView& view = w.frame.view();
  // Copied by value, so it keeps the starting rotation while the camera changes.
  const Eigen::Matrix4f unturned = view.camera(0).rotation;
  const auto wheelOverPattern = [&] {
    const QPointF at(20, 20);
    // A posted event belongs to Qt's queue, which deletes it after delivery, so it must come from
    // the heap and must not be deleted here. The angle of 120 is one notch of an ordinary wheel.
    auto* wheel = new QWheelEvent(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
    QCoreApplication::postEvent(&view, wheel);
  };
  QProgressBar* bar = w.frame.statusBar()->findChild<QProgressBar*>();
  QVERIFY(bar);
  {
    BusyScope busy(view);
    QVERIFY(BusyScope::active());
    QVERIFY(!view.updatesEnabled());
    wheelOverPattern();
    progress().begin("loading");
    QVERIFY(bar->isVisible());
    progress().step(0.5);
    QCOMPARE(bar->value(), 500);
    progress().step(-1);
    // A negative step stands for an unknown amount; a maximum of 0 turns a QProgressBar into its
    // moving busy display.
    QCOMPARE(bar->maximum(), 0);  // busy, amount unknown
    // Delivers the wheel event while the scope is still active. Without it the camera check would
    // pass merely because the event was still waiting in the queue.
    QCoreApplication::processEvents();
    QVERIFY(view.camera(0).rotation.isApprox(unturned));  // the wheel never reached the camera
    // The cancel button beside the bar gets through the blocked input; so does Escape.
    QToolButton* cancel = nullptr;
    for (QToolButton* button : w.frame.statusBar()->findChildren<QToolButton*>())
      if (button->text() == "Cancel") cancel = button;
    QVERIFY(cancel && cancel->isVisible());
    QVERIFY(!progress().cancelled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(progress().cancelled());
    progress().end();
    QVERIFY(!bar->isVisible() && !cancel->isVisible());
    progress().begin("analysing");
    QVERIFY(!progress().cancelled());  // new work starts uncancelled
    QTest::keyClick(&view, Qt::Key_Escape);
    QVERIFY(progress().cancelled());
    progress().end();
  }
  QVERIFY(!BusyScope::active());
  QVERIFY(view.updatesEnabled());
  // The same wheel event now turns the camera, which shows that the busy scope held it back
  // earlier and not a position where the wheel has no effect.
  wheelOverPattern();
  QCoreApplication::processEvents();
  QVERIFY(!view.camera(0).rotation.isApprox(unturned));
}

// Memory that runs out inside a command ends that command with a message on the console; the
// window and the design stay, and the next command runs as usual.
void AppWindowTest::runningOutOfMemoryFailsTheCommandAndKeepsTheDesign() {
  Window w;
  QVERIFY(w.loadTote());
  // Stands for the allocation that fails: the first progress report of the work throws.
  class MemoryRunsOut : public testing::InstalledProgressSink {
   public:
    // The exception starts deep inside the running command, so it has to unwind through the
    // command's own work before it is reported.
    void step(double) override { throw std::bad_alloc(); }
  };
  testing::ConsoleCapture capture;
  {
    const MemoryRunsOut memoryRunsOut;  // in place of the window's progress bar meanwhile
    w.trigger("Edit", "doDeform");
  }
  // The whole error text is compared, so the failure must be reported exactly once and with
  // nothing beside it.
  QCOMPARE(QString::fromStdString(capture.err()), QString("out of memory: doDeform failed\n"));
  QCOMPARE(w.frame.statusBar()->currentMessage(), QString("doDeform failed: the console says why"));
  QVERIFY(w.frame.isVisible());
  // The busy state must be undone on the way out of the exception too; otherwise the view would
  // stay frozen and go on ignoring input.
  QVERIFY(!BusyScope::active());
  QVERIFY(w.frame.view().updatesEnabled());
  QCOMPARE(w.workbench.scene->patchCount(), 2);
  // The throwing sink went out of scope with the block above, so this run reports to the window's
  // own progress bar and can finish.
  w.trigger("Edit", "doDeform");
  QVERIFY(w.frame.statusBar()->currentMessage().startsWith("doDeform done"));
}

}  // namespace corvane
