#include <QDockWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QUndoStack>
#include <cmath>
#include <numbers>

#include "app/dlg_para.h"
#include "app/fold_ctrl_view.h"
#include "app/frame_timeline.h"
#include "app/param_grid_page.h"
#include "app/param_page_model.h"
#include "app/slider_dlg.h"
#include "app_test_classes.h"
#include "app_window_fixture.h"
#include "commands/command_table.h"
#include "mesh/sheet_mesh.h"
#include "model/workbench_params.h"
#include "sketching/fold_selection.h"
#include "sketching/fold_sliders.h"
#include "support/folded_points.h"

namespace corvane {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

using testing::foldedPoints;
using testing::largestDistance;

// The tote loaded without a window, for the refolds the window's must match.
struct HeadlessTote {
  Workbench workbench;
  explicit HeadlessTote(const Window& w) {
    const std::string project = (w.dir / "tote" / "tote.xml").string();
    if (!findCommand("Load Shapes")->run(workbench, project)) qWarning("the tote did not load headless");
  }
  Scene& scene() { return *workbench.scene; }
};

// The slider panel's page with fold 0 of patch 0 (the tote's 90 degree, width 0.3 fold) selected
// and read into the sliders.
CFoldCtrlView& showFirstFold(Window& w) {
  w.workbench.scene->selectedFolds = {0};
  w.workbench.foldControls->ShowFoldControls(true);
  return w.frame.sliderBar().foldCtrl();
}

// A drag of `slider` by the pointer: pressed, moved through `positions` (no event is processed in
// between), and, when asked, released at the last one.
void drag(QSlider& slider, std::initializer_list<int> positions, bool release = true) {
  slider.setSliderDown(true);
  for (int p : positions) slider.setSliderPosition(p);
  if (release) slider.setSliderDown(false);
}

// Handles events until the view has not painted for a while.
void settle() {
  for (int paints = -1; paints != frameTimeline().paints;) {
    paints = frameTimeline().paints;
    QTest::qWait(150);
  }
}

}  // namespace

void ParamPanelTest::panelsTakeTheirPlacesInTheWindow() {
  Window w;
  CDlgPara& panel = w.frame.paramBar();
  QCOMPARE(w.frame.parameterPanel().widget(), &panel);
  QCOMPARE(w.frame.sliderPanel().widget(), &w.frame.sliderBar());
  QCOMPARE(w.workbench.paramBar, &panel);
  QCOMPARE(w.workbench.sliderBar, &w.frame.sliderBar());
  QCOMPARE(w.workbench.foldControls, static_cast<FoldControls*>(&w.frame.sliderBar().foldCtrl()));
  QStringList titles;
  for (int t = 0; t < panel.tabs().count(); ++t) titles << panel.tabs().tabText(t);
  QCOMPARE(titles, QStringList({"Render", "Material", "SimpleUI", "PtCloud", "foldCtrl"}));
  QCOMPARE(panel.tabs().widget(4), &panel.foldCtrl());
  QCOMPARE(panel.tabs().currentIndex(), 0);
  // Every grid is built expanded.
  for (int t = 0; t < 4; ++t) {
    CParamGridPage& page = panel.gridPage(t);
    for (int c = 0; c < page.model().rowCount(); ++c) QVERIFY(page.grid().isExpanded(page.model().index(c, 0)));
  }
  // Both fold pages: sliders hidden until a fold is shown, the angle over 0..360 by 3, the width
  // over 0..100 by 4 standing at 100 - trunc(100 * defaultFoldWidth).
  for (CFoldCtrlView* page : {&panel.foldCtrl(), &w.frame.sliderBar().foldCtrl()}) {
    QVERIFY(!page->slidersShown());
    QVERIFY(page->angleSlider().isHidden());
    QVERIFY(page->widthSlider().isHidden());
    QCOMPARE(page->angleSlider().minimum(), 0);
    QCOMPARE(page->angleSlider().maximum(), 360);
    QCOMPARE(page->angleSlider().tickInterval(), 3);
    QCOMPARE(page->widthSlider().minimum(), 0);
    QCOMPARE(page->widthSlider().maximum(), 100);
    QCOMPARE(page->widthSlider().tickInterval(), 4);
    QCOMPARE(page->widthPercent(), 50);
    QCOMPARE(page->widthSlider().value(), 50);
  }
  // The window's workbench pointers go with the window.
  Workbench outlives;
  {
    ScriptedDialogs dialogs;
    CMainFrame frame(outlives, dialogs);
    QVERIFY(outlives.foldControls);
  }
  QVERIFY(!outlives.paramBar);
  QVERIFY(!outlives.sliderBar);
  QVERIFY(!outlives.foldControls);
}

void ParamPanelTest::onlyTheChosenTabIsShown() {
  Window w;
  w.trigger("View", "Parameter panel");
  QTabWidget& tabs = w.frame.paramBar().tabs();
  QVERIFY(QTest::qWaitForWindowExposed(&w.frame.parameterPanel()));
  const auto shownPages = [&tabs] {
    QStringList shown;
    for (int t = 0; t < tabs.count(); ++t)
      if (tabs.widget(t)->isVisible()) shown << tabs.tabText(t);
    return shown;
  };
  QCOMPARE(shownPages(), QStringList({"Render"}));
  // All five titles fit the panel's width side by side.
  QVERIFY(tabs.tabBar()->tabRect(4).right() < tabs.tabBar()->width());
  QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(3).center());
  QCOMPARE(tabs.currentIndex(), 3);
  QCOMPARE(shownPages(), QStringList({"PtCloud"}));
  tabs.setCurrentIndex(0);
  QCOMPARE(shownPages(), QStringList({"Render"}));
  tabs.setCurrentIndex(4);
  QCOMPARE(shownPages(), QStringList({"foldCtrl"}));
}

void ParamPanelTest::angleSliderDragRefoldsTheSelectedFold() {
  Window w;
  QVERIFY(w.loadTote());
  Scene& scene = *w.workbench.scene;
  CFoldCtrlView& page = showFirstFold(w);
  QVERIFY(page.slidersShown());
  QVERIFY(page.angleSlider().isVisible());
  // 90 degrees of the 180 the slider spans either way, width 0.3 of 1.
  QCOMPARE(page.angleSlider().value(), 270);
  QCOMPARE(page.anglePos(), 270);
  QCOMPARE(page.widthSlider().value(), 30);
  QCOMPARE(page.widthPercent(), 30);

  const QImage before = w.frameImage();
  QSignalSpy refolds(&page, &CFoldCtrlView::refolded);
  drag(page.angleSlider(), {260, 250, 240}, false);
  // The positions wait for the event loop, and only the last of them is folded.
  QCOMPARE(refolds.size(), 0);
  QCOMPARE(scene.folds[0][0].angle, radians(90));
  QCoreApplication::processEvents();
  QCOMPARE(refolds.size(), 1);
  QCOMPARE(page.anglePos(), 240);
  QVERIFY(std::abs(scene.folds[0][0].angle - radians(sliderAngleDegrees(240, 180))) < 1e-12);
  QCOMPARE(scene.folds[0][1].angle, radians(90));  // not selected
  const QImage moved = w.frameImage();
  QVERIFY(moved != before);

  // Let go at 225: the final value is applied at once, the pending move dropped.
  page.angleSlider().setSliderPosition(225);
  page.angleSlider().setSliderDown(false);
  QCOMPARE(refolds.size(), 2);
  QCoreApplication::processEvents();
  QCOMPARE(refolds.size(), 2);
  QVERIFY(std::abs(scene.folds[0][0].angle - radians(45)) < 1e-12);
  QCOMPARE(page.anglePos(), 225);
  QVERIFY(w.frameImage() != moved);

  // The same fold set to 45 degrees without a window, in one step, folds the sheets to the same
  // place.
  HeadlessTote reference(w);
  reference.scene().selectedFolds = {0};
  QVERIFY(setSelectedFoldAngle(reference.workbench.sheetParams, 45, reference.scene(), SketchView{}));
  for (int patch : {0, 1}) {
    const double apart =
        largestDistance(foldedPoints(*scene.meshes[patch]), foldedPoints(*reference.scene().meshes[patch]));
    QVERIFY2(apart < 1e-9, qPrintable(QString("patch %1: %2").arg(patch).arg(apart)));
  }
  QVERIFY(largestDistance(foldedPoints(*scene.meshes[0]), foldedPoints(*HeadlessTote(w).scene().meshes[0])) > 1e-3);
}

void ParamPanelTest::keyStepsAndTheWidthSliderSetTheFolds() {
  Window w;
  QVERIFY(w.loadTote());
  Scene& scene = *w.workbench.scene;
  CFoldCtrlView& page = showFirstFold(w);
  QSignalSpy refolds(&page, &CFoldCtrlView::refolded);
  // Three steps to the left arrive together: one refold, at the last of them.
  for (int i = 0; i < 3; ++i) QTest::keyClick(&page.angleSlider(), Qt::Key_Left);
  QCOMPARE(page.angleSlider().value(), 267);
  QCOMPARE(refolds.size(), 0);
  QCoreApplication::processEvents();
  QCOMPARE(refolds.size(), 1);
  QVERIFY(std::abs(scene.folds[0][0].angle - radians(87)) < 1e-12);

  // With maxBendWidth 2 the fold of width 0.3 reads 15 percent; dragging the width slider to 60
  // widens it to 60 / 100 * 2.
  w.workbench.sheetParams.maxBendWidth = 2;
  page.ShowFoldControls(true);
  QCOMPARE(page.widthPercent(), 15);
  QCOMPARE(page.widthSlider().value(), 15);
  QCOMPARE(refolds.size(), 1);  // reading a fold into the sliders folds nothing
  drag(page.widthSlider(), {30, 45, 60});
  QCOMPARE(refolds.size(), 2);
  QCOMPARE(scene.folds[0][0].width, 1.2);
  QCOMPARE(scene.folds[0][1].width, 0.3);
  QCOMPARE(page.widthPercent(), 60);
  // A click on the handle that moves nothing refolds nothing.
  drag(page.widthSlider(), {});
  QCoreApplication::processEvents();
  QCOMPARE(refolds.size(), 2);
  // Hidden again on request.
  page.ShowFoldControls(false);
  QVERIFY(!page.slidersShown());
  QVERIFY(page.widthSlider().isHidden());
}

// A drag is one undo step from press to release however often it refolds, and so is a key step;
// undoing one puts the fold and the sliders back.
void ParamPanelTest::aSliderDragIsOneUndoStep() {
  Window w;
  QVERIFY(w.loadTote());
  Scene& scene = *w.workbench.scene;
  CFoldCtrlView& page = showFirstFold(w);
  QUndoStack& steps = w.frame.undoStack();
  drag(page.angleSlider(), {260, 250}, false);
  QCoreApplication::processEvents();
  QVERIFY(w.workbench.history.editing());  // the drag is still going on
  drag(page.angleSlider(), {240, 230});
  QCOMPARE(steps.count(), 1);
  QCOMPARE(steps.undoText(), QString("change fold angle"));
  QVERIFY(!w.workbench.history.editing());
  QTest::keyClick(&page.widthSlider(), Qt::Key_PageUp);
  QCoreApplication::processEvents();
  QCOMPARE(steps.count(), 2);
  QCOMPARE(steps.undoText(), QString("change fold width"));
  // A click that moves nothing is no step.
  drag(page.widthSlider(), {});
  QCoreApplication::processEvents();
  QCOMPARE(steps.count(), 2);

  steps.undo();
  QCOMPARE(scene.folds[0][0].width, 0.3);
  QCOMPARE(page.widthPercent(), 30);
  steps.undo();
  QCOMPARE(scene.folds[0][0].angle, radians(90));
  QCOMPARE(page.angleSlider().value(), 270);
  QCOMPARE(page.anglePos(), 270);
  QVERIFY(page.slidersShown());
  QVERIFY(!w.frame.isWindowModified());
}

// A move of a slider refolds once and the view repaints once, and the window shows the moved slider
// and the refolded design in one frame: the refold runs before the window repaints for the slider,
// and the readout's new value lays out nothing (a layout would repaint the panel again).
void ParamPanelTest::aSliderMoveIsOneRefoldAndOneFrame() {
  Window w;
  QVERIFY(w.loadTote());
  CFoldCtrlView& page = showFirstFold(w);
  settle();
  const FrameTimeline& timeline = frameTimeline();
  QSignalSpy refolds(&page, &CFoldCtrlView::refolded);
  QSignalSpy frames(&w.frame.view(), &QOpenGLWidget::frameSwapped);
  const int paints = timeline.paints;
  drag(page.angleSlider(), {260}, false);
  QTRY_COMPARE(refolds.size(), 1);
  settle();
  QCOMPARE(refolds.size(), 1);
  QCOMPARE(timeline.paints - paints, 1);
  QCOMPARE(frames.size(), 1);
  QVERIFY(timeline.paintBegin >= timeline.refoldEnd);
  // Letting go refolds exactly, at once, and is shown in one frame too.
  page.angleSlider().setSliderDown(false);
  QCOMPARE(refolds.size(), 2);
  settle();
  QCOMPARE(timeline.paints - paints, 2);
  QCOMPARE(frames.size(), 2);
}

// The width slider grows to the right: a click at its right end gives the widest fold, at its left
// end the narrowest, and the step keys widen to the right.
void ParamPanelTest::widthSliderGrowsToTheRight() {
  Window w;
  QVERIFY(w.loadTote());
  Scene& scene = *w.workbench.scene;
  CFoldCtrlView& page = showFirstFold(w);
  QSlider& width = page.widthSlider();
  QTRY_VERIFY(width.isVisible());
  const double widest = w.workbench.sheetParams.maxBendWidth;
  const int middle = width.height() / 2;
  // The style sets the slider where the middle button clicks.
  QTest::mouseClick(&width, Qt::MiddleButton, Qt::NoModifier, QPoint(width.width() - 2, middle));
  QTRY_VERIFY(scene.folds[0][0].width > 0.95 * widest);
  QVERIFY(page.widthPercent() > 95);
  QTest::mouseClick(&width, Qt::MiddleButton, Qt::NoModifier, QPoint(1, middle));
  QTRY_VERIFY(scene.folds[0][0].width < 0.05 * widest);
  QVERIFY(page.widthPercent() < 5);
  const double narrow = scene.folds[0][0].width;
  width.setFocus();
  QTest::keyClick(&width, Qt::Key_Right);
  QTRY_VERIFY(scene.folds[0][0].width > narrow);
  const double wider = scene.folds[0][0].width;
  QTest::keyClick(&width, Qt::Key_Left);
  QTRY_VERIFY(scene.folds[0][0].width < wider);
}

void ParamPanelTest::slidersWithoutASelectedFoldChangeNothing() {
  Window w;
  CFoldCtrlView& page = w.frame.sliderBar().foldCtrl();
  {
    // An empty design: the sliders show where they were; moving them reports the missing patch.
    testing::ConsoleCapture capture;
    page.ShowFoldControls(true);
    QVERIFY(page.slidersShown());
    QCOMPARE(capture.err(), std::string("no patch or fold selected\n"));
    QCOMPARE(page.angleSlider().value(), 180);
    QCOMPARE(page.widthSlider().value(), 50);
    drag(page.angleSlider(), {200});
    QCOMPARE(capture.err(), std::string("no patch or fold selected\nno patch selected\n"));
  }
  QVERIFY(w.loadTote());
  Scene& scene = *w.workbench.scene;
  scene.selectedFolds.clear();
  const std::vector<Vec3> before = foldedPoints(*scene.meshes[0]);
  testing::ConsoleCapture capture;
  drag(page.angleSlider(), {100, 90});
  QTest::keyClick(&page.widthSlider(), Qt::Key_PageUp);
  QCoreApplication::processEvents();
  QCOMPARE(capture.err(), std::string("no sketch selected\nno sketch selected\n"));
  QCOMPARE(scene.folds[0][0].angle, radians(90));
  QCOMPARE(scene.folds[0][0].width, 0.3);
  QCOMPARE(largestDistance(foldedPoints(*scene.meshes[0]), before), 0.0);
}

void ParamPanelTest::meshResoEditTakesEffectAtRefineShape() {
  Window w;
  QVERIFY(w.loadTote());
  Scene& scene = *w.workbench.scene;
  QCOMPARE(scene.selectedPatch, 0);
  const size_t vertices = scene.meshes[0]->n_vertices();
  // Type 0.1 into "mesh reso" on the Material page.
  w.trigger("View", "Parameter panel");
  QVERIFY(QTest::qWaitForWindowExposed(&w.frame.parameterPanel()));
  const QImage before = w.frameImage();
  CDlgPara& panel = w.frame.paramBar();
  panel.tabs().setCurrentIndex(1);
  CParamGridPage& material = panel.gridPage(1);
  const QModelIndex meshReso = material.model().valueIndex("mesh reso");
  QCOMPARE(meshReso.data().toString(), QString("0.200"));
  material.grid().scrollTo(meshReso);
  material.grid().setCurrentIndex(meshReso);  // a value cell opens its editor when it becomes current
  QLineEdit* editor = material.grid().viewport()->findChild<QLineEdit*>();
  QVERIFY(editor);
  QCOMPARE(editor->text(), QString("0.2"));
  editor->selectAll();
  QTest::keyClicks(editor, "0.1");
  QTest::keyClick(editor, Qt::Key_Return);  // commits from the event loop
  QTRY_COMPARE(w.workbench.sheetParams.meshReso, 0.1);
  QCOMPARE(meshReso.data().toString(), QString("0.100"));
  // Nothing is re-meshed by the edit itself: the picture (repainted) stays as it was.
  QCOMPARE(scene.meshes[0]->n_vertices(), vertices);
  QCOMPARE(w.frameImage(), before);

  // "refineShape" meshes the selected patch at 0.8 times the new value: finer than before, and just
  // as the command line meshes it.
  QVERIFY(w.frame.runCommand(*findCommand("refineShape"), QString()));
  QCOMPARE(w.workbench.sheetParams.meshReso, 0.1 * 0.8);
  QCOMPARE(meshReso.data().toString(), QString("0.080"));
  QVERIFY(scene.meshes[0]->n_vertices() > 2 * vertices);
  HeadlessTote reference(w);
  QVERIFY(setParamFromText(reference.workbench, *findParams("mesh reso").at(0), "0.1", nullptr));
  QVERIFY(findCommand("refineShape")->run(reference.workbench, ""));
  QCOMPARE(scene.meshes[0]->n_vertices(), reference.scene().meshes[0]->n_vertices());
  QCOMPARE(scene.meshes[1]->n_vertices(), reference.scene().meshes[1]->n_vertices());
}

}  // namespace corvane
