// The docks of the main window, the console among them, and how the window answers the keyboard
// and the parameter panel at once.

#include <QDockWidget>
#include <QOpenGLWidget>
#include <QProgressBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>

#include "app/background_progress.h"
#include "app/console_pane.h"
#include "app/dlg_para.h"
#include "app/fold_ctrl_view.h"
#include "app/param_grid_page.h"
#include "app/param_page_model.h"
#include "app/slider_dlg.h"
#include "app_test_classes.h"
#include "app_window_fixture.h"
#include "fold/sheet_patch.h"
#include "numerics/console.h"
#include "params/render_options.h"

namespace corvane {

namespace {

ParamPageModel& pageModel(Window& w, const char* page) { return w.frame.paramBar().gridPage(page)->model(); }

bool setParam(Window& w, const char* page, const char* label, const QString& text) {
  ParamPageModel& model = pageModel(w, page);
  return model.setData(model.valueIndex(label), text, Qt::EditRole);
}

bool switchParam(Window& w, const char* page, const char* label, bool on) {
  ParamPageModel& model = pageModel(w, page);
  return model.setData(model.valueIndex(label), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// Whether `dock` shows in `frame` (a tab behind another is kept out of sight, not hidden).
bool inFront(const CMainFrame& frame, const QDockWidget& dock) {
  return !dock.isHidden() && QRect(QPoint(0, 0), frame.size()).intersects(dock.geometry());
}

// Whether every pixel of `image` has the colour of its top-left corner (the background).
bool allBackground(const QImage& image) {
  const QRgb background = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) return false;
  return true;
}

}  // namespace

// The console is a dock below the view, tabbed with the fold sliders, in front at the first start;
// errors it shows also show in the status bar; closing the main window closes it, floating or not.
void AppWindowTest::consoleIsABottomDockThatClosesWithTheWindow() {
  Window w;
  QDockWidget& dock = w.frame.consolePanel();
  QCOMPARE(dock.windowTitle(), QString("Console"));
  QCOMPARE(dock.widget(), static_cast<QWidget*>(&w.frame.consolePane()));
  QCOMPARE(w.frame.dockWidgetArea(&dock), Qt::BottomDockWidgetArea);
  QCOMPARE(w.frame.tabifiedDockWidgets(&dock), QList<QDockWidget*>({&w.frame.sliderPanel(), &w.frame.seamPanel()}));
  QVERIFY(!dock.isFloating());
  QVERIFY(inFront(w.frame, dock));
  QVERIFY(!inFront(w.frame, w.frame.sliderPanel()));
  QVERIFY(!dock.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Below the view, not over it.
  const QRect view(w.frame.view().mapTo(&w.frame, QPoint(0, 0)), w.frame.view().size());
  const QRect consoleArea(dock.mapTo(&w.frame, QPoint(0, 0)), dock.size());
  QVERIFY(!view.intersects(consoleArea));
  QVERIFY(consoleArea.top() >= view.bottom());
  QVERIFY(w.frame.action("View", "Console")->isChecked());

  w.frame.consolePane().install();
  console().out("loading\n");
  console().err("no patch selected\n");
  QCOMPARE(w.frame.statusBar()->currentMessage(), QString("no patch selected"));
  // A slider moved with nothing selected says so in the status bar too.
  w.frame.statusBar()->clearMessage();
  QSlider& angle = w.frame.sliderBar().foldCtrl().angleSlider();
  angle.setValue(angle.value() - 3);
  QTRY_COMPARE(w.frame.statusBar()->currentMessage(), QString("no patch selected"));

  dock.setFloating(true);
  QVERIFY(QTest::qWaitForWindowExposed(&dock));
  QVERIFY(dock.isVisible());
  QVERIFY(w.frame.close());
  QVERIFY(!dock.isVisible());
  QVERIFY(!w.frame.sliderPanel().isVisible());
}

// The docks come back where and as large as the last session left them; the settings of the tests
// are scratch settings, not the user's.
void AppWindowTest::dockLayoutPersistsBetweenSessions() {
  QVERIFY(!QSettings().fileName().startsWith(QDir::homePath()));
  QRect viewArea;
  int panelWidth = 0, bottomHeight = 0;
  {
    Window w;
    w.trigger("View", "Parameter panel");
    QDockWidget& panel = w.frame.parameterPanel();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(w.frame.dockWidgetArea(&panel), Qt::RightDockWidgetArea);
    w.frame.resizeDocks({&panel}, {330}, Qt::Horizontal);
    QTRY_COMPARE(panel.width(), 330);
    const int before = w.frame.consolePanel().height();
    w.frame.resizeDocks({&w.frame.consolePanel()}, {before + 100}, Qt::Vertical);  // the tab bar counts too
    QTRY_VERIFY(w.frame.consolePanel().height() > before + 50);
    w.frame.sliderPanel().raise();
    QTRY_VERIFY(inFront(w.frame, w.frame.sliderPanel()));
    panelWidth = panel.width();
    bottomHeight = w.frame.sliderPanel().height();
    viewArea = w.frame.view().geometry();
    QVERIFY(w.frame.close());
  }
  Workbench workbench;
  ScriptedDialogs dialogs;
  CMainFrame again(workbench, dialogs);
  again.resize(1000, 640);
  again.show();
  QVERIFY(QTest::qWaitForWindowExposed(&again));
  QVERIFY(!again.parameterPanel().isHidden());
  QVERIFY(!again.parameterPanel().isFloating());
  QCOMPARE(again.dockWidgetArea(&again.parameterPanel()), Qt::RightDockWidgetArea);
  QTRY_COMPARE(again.view().geometry(), viewArea);
  QCOMPARE(again.parameterPanel().width(), panelWidth);
  QVERIFY(inFront(again, again.sliderPanel()));
  QVERIFY(!inFront(again, again.consolePanel()));
  QCOMPARE(again.sliderPanel().height(), bottomHeight);
  QVERIFY(again.action("View", "Parameter panel")->isChecked());
}

// The fold sliders' first appearance (after a new fold) changes neither the view's size nor the
// picture: the bottom dock keeps its height and the pattern stays put.
void AppWindowTest::viewStaysPutWhenTheSlidersAppear() {
  Window w;
  QVERIFY(w.loadTote());
  QCoreApplication::processEvents();
  const QSize before = w.frame.view().size();
  const QImage picture = w.frameImage();
  w.workbench.scene->selectedFolds = {0};
  w.workbench.foldControls->ShowFoldControls(true);
  QCoreApplication::processEvents();
  QTRY_VERIFY(inFront(w.frame, w.frame.sliderPanel()));  // brought to the front
  QCOMPARE(w.frame.view().size(), before);
  w.workbench.scene->selectedFolds.clear();
  QCOMPARE(w.frameImage(), picture);
  // The parameter panel docks beside the view, never over it or over the sliders.
  w.trigger("View", "Parameter panel");
  QDockWidget& panel = w.frame.parameterPanel();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  const auto inFrame = [&](QWidget& widget) { return QRect(widget.mapTo(&w.frame, QPoint(0, 0)), widget.size()); };
  QVERIFY(!inFrame(panel).intersects(inFrame(w.frame.view())));
  QVERIFY(!inFrame(panel).intersects(inFrame(w.frame.sliderPanel())));
  QVERIFY(inFrame(panel).left() > inFrame(w.frame.view()).right());
}

// W typed while a panel has the keyboard switches the mesh display of the view and repaints it,
// with no click into the view first.
void AppWindowTest::keysReachTheViewWithoutAClick() {
  Window w;
  QVERIFY(w.loadTote());
  w.trigger("View", "Parameter panel");
  QTreeView& grid = w.frame.paramBar().gridPage(0).grid();
  grid.setFocus();
  QCOMPARE(w.frame.focusWidget(), static_cast<QWidget*>(&grid));
  const QImage before = w.frameImage();
  QSignalSpy repaints(&w.frame.view(), &QOpenGLWidget::frameSwapped);
  QTest::keyClick(&grid, Qt::Key_W);
  QCOMPARE(w.workbench.renderOptions.MeshMode, 3);  // SOLID_LINE
  QTRY_VERIFY(repaints.size() > 0);
  QVERIFY(w.frameImage() != before);
  // A slider keeps its arrows, and W reaches the view from it too.
  w.workbench.scene->selectedFolds = {0};
  w.workbench.foldControls->ShowFoldControls(true);
  QSlider& width = w.frame.sliderBar().foldCtrl().widthSlider();
  QTRY_VERIFY(width.isVisible());
  width.setFocus();
  QCOMPARE(w.frame.focusWidget(), static_cast<QWidget*>(&width));
  const int position = width.value();
  QTest::keyClick(&width, Qt::Key_Right);
  QCOMPARE(w.workbench.renderOptions.MeshMode, 3);
  QVERIFY(width.value() != position);
  QTest::keyClick(&width, Qt::Key_W);
  QCOMPARE(w.workbench.renderOptions.MeshMode, 0);  // FLAT_FILL
  QCOMPARE(w.frame.focusWidget(), static_cast<QWidget*>(&width));
  // Ctrl+W stays with the widget that has the keyboard (and the shortcuts).
  QTest::keyClick(&width, Qt::Key_W, Qt::ControlModifier);
  QCOMPARE(w.workbench.renderOptions.MeshMode, 0);
}

// An edit in the parameter panel that changes the picture repaints the view at once.
void AppWindowTest::parameterEditRepaintsAtOnce() {
  Window w;
  QVERIFY(w.loadTote());
  const QImage before = w.frameImage();
  QCoreApplication::processEvents();
  QSignalSpy repaints(&w.frame.view(), &QOpenGLWidget::frameSwapped);
  QVERIFY(setParam(w, "Render", "MeshMode", "WIRE_FRAME"));
  QCOMPARE(w.workbench.renderOptions.MeshMode, 2);
  QTRY_VERIFY(repaints.size() > 0);
  QVERIFY(w.frameImage() != before);
}

// Turning the LIC display on repaints at once with what the patches have, while the images are
// computed beside the window with the progress bar showing; no frame is ever only background, and
// the images, once in, cover the sheets and nothing outside them.
void AppWindowTest::licDisplayNeverShowsAnEmptyFrame() {
  Window w;
  QVERIFY(w.loadTote());
  StreamlineImageWorker& images = w.frame.view().streamlineImages();
  QSignalSpy started(&images, &StreamlineImageWorker::started);
  QVERIFY(switchParam(w, "SimpleUI", "showFoldlet", true));
  QVERIFY(setParam(w, "SimpleUI", "showStreamline", "image"));
  // Each frame grabbed is a repaint: the first starts the work.
  int frames = 0;
  bool progressShown = false;
  do {
    QVERIFY(!allBackground(w.frameImage()));
    progressShown = progressShown || w.frame.backgroundProgress().shown();
    ++frames;
    QTest::qWait(5);
  } while (images.working() && frames < 400);
  QVERIFY(!images.working());
  QVERIFY(started.size() >= 1);
  QVERIFY(progressShown);
  QVERIFY(!w.frame.backgroundProgress().shown());
  for (const auto& patch : w.workbench.scene->sheetPatches) QVERIFY(patch->streamlinesValid);
  QVERIFY(!allBackground(w.frameImage()));
}

}  // namespace corvane
