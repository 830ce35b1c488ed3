// The interaction modes in the window: drawing an outline with Ctrl, a fold with Shift.

#include <QStatusBar>
#include <QTest>
#include <QUndoStack>
#include <cmath>

#include "app_test_classes.h"
#include "app_window_fixture.h"
#include "mesh/sheet_mesh.h"

namespace corvane {

namespace {

// The middle of the pattern half and a radius that keeps a circle inside it.
struct PatternSpot {
  QPointF centre;
  double radius;
};

PatternSpot patternSpot(CCorvaneView& view) {
  const double w = view.QWidget::width(), h = view.QWidget::height();
  return {QPointF(w / 4, h / 2), 0.35 * std::min(w / 2, h)};
}

QList<QPointF> circle(const PatternSpot& spot) {
  QList<QPointF> points;
  for (int k = 0; k <= 72; ++k) {
    const double a = 2 * M_PI * k / 72;
    points << spot.centre + spot.radius * QPointF(std::cos(a), std::sin(a));
  }
  return points;
}

// With Ctrl held (the key goes down and up on the view), a closed loop drawn in the pattern half.
void drawOutline(CCorvaneView& view) {
  QTest::keyPress(&view, Qt::Key_Control);
  leftDrag(view, circle(patternSpot(view)), Qt::ControlModifier);
  QTest::keyRelease(&view, Qt::Key_Control);
}

// The number of pixels in columns [x0, x1) that differ between two pictures of the same size.
int changedPixels(const QImage& a, const QImage& b, int x0, int x1) {
  int changed = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = x0; x < x1; ++x) changed += a.pixel(x, y) != b.pixel(x, y);
  return changed;
}

// The largest distance of a vertex of `mesh` from the flat sheet's plane.
double heightOf(const CSheetMesh& mesh) {
  double height = 0;
  for (OpenMesh::VertexHandle v : mesh.vertices()) height = std::max(height, std::abs(double(mesh.point(v)[2])));
  return height;
}

// A Shift-drag across the middle of the pattern half: a fold across a patch drawn by drawOutline.
void drawFold(CCorvaneView& view) {
  const PatternSpot spot = patternSpot(view);
  const QPointF across(1.3 * spot.radius, 0);
  QTest::keyPress(&view, Qt::Key_Shift);
  leftDrag(view, {spot.centre - across, spot.centre + across}, Qt::ShiftModifier);
  QTest::keyRelease(&view, Qt::Key_Shift);
}

}  // namespace

void AppWindowTest::ctrlDragOfAClosedOutlineMakesAMeshedPatch() {
  Window w;
  CCorvaneView& view = w.frame.view();
  const QImage before = w.frameImage();
  drawOutline(view);
  const Scene& scene = *w.workbench.scene;
  QCOMPARE(scene.patchCount(), 1);
  QCOMPARE(scene.selectedPatch, 0);
  QVERIFY(scene.meshes[0]->n_vertices() > 50);
  // The new sheet shows in the pattern half at once. In the 3-D half it is framed, but lies flat
  // facing the head light, as bright as the background: turned a little it shows.
  const QImage after = w.frameImage();
  const int half = after.width() / 2;
  QVERIFY(changedPixels(before, after, 0, half - 4) > 1000);
  const QPointF right(0.75 * view.QWidget::width(), 0.5 * view.QWidget::height());
  leftDrag(view, {right, right + QPointF(0, 60)}, Qt::NoModifier);
  const QImage turned = w.frameImage();
  const QRgb background = turned.pixel(turned.width() - 2, 2);
  QVERIFY(share(turned, half + 4, turned.width(), [&](QRgb p) { return p != background; }) > 0.05);
  QVERIFY(w.frame.statusBar()->currentMessage().contains("Ctrl: draw an outline"));

  // A Ctrl whose release goes to another window does not leave the view drawing outlines.
  QTest::keyPress(&view, Qt::Key_Control);
  QVERIFY(w.frame.statusBar()->currentMessage().startsWith("Outline"));
  QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(&view, &focusOut);
  QVERIFY(w.frame.statusBar()->currentMessage().contains("Ctrl: draw an outline"));
}

void AppWindowTest::shiftDragAcrossAPatchAddsAFoldAndRefoldsThe3dHalf() {
  Window w;
  CCorvaneView& view = w.frame.view();
  drawOutline(view);
  QCOMPARE(w.workbench.scene->patchCount(), 1);
  SheetParams& params = w.workbench.sheetParams;
  params.currentFoldAngle = M_PI / 2;
  params.currentFoldWidth = 0.3;
  const QImage flat = w.frameImage();

  QTest::keyPress(&view, Qt::Key_Shift);
  QVERIFY(w.frame.statusBar()->currentMessage().contains("Up/Down: angle"));
  QTest::keyRelease(&view, Qt::Key_Shift);
  drawFold(view);

  const Scene& scene = *w.workbench.scene;
  QCOMPARE(scene.folds[0].size(), size_t(1));
  QCOMPARE(scene.folds[0][0].angle, M_PI / 2);
  QCOMPARE(scene.folds[0][0].width, 0.3);
  QVERIFY(heightOf(*scene.meshes[0]) > 0.1);
  const QImage folded = w.frameImage();
  QVERIFY(changedPixels(flat, folded, folded.width() / 2 + 4, folded.width()) > 500);
}

}  // namespace corvane

namespace corvane {

// Each stroke is one step: Ctrl+Z takes the fold back and the sheet lies flat again; Ctrl+Shift+Z
// and Ctrl+Y bring it back.
void AppWindowTest::ctrlZTakesTheFoldStrokeBack() {
  Window w;
  CCorvaneView& view = w.frame.view();
  w.frame.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w.frame));
  QAction& undo = *w.frame.action("Edit", "Undo");
  drawOutline(view);
  QCOMPARE(undo.text(), QString("Undo draw outline"));
  w.workbench.sheetParams.currentFoldAngle = M_PI / 2;
  drawFold(view);
  const Scene& scene = *w.workbench.scene;
  QCOMPARE(scene.folds[0].size(), size_t(1));
  QVERIFY(heightOf(*scene.meshes[0]) > 0.1);
  QCOMPARE(undo.text(), QString("Undo add fold"));
  QCOMPARE(w.frame.undoStack().count(), 2);  // the Shift and Ctrl keys alone changed nothing

  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(scene.patchCount(), 1);
  QCOMPARE(scene.folds[0].size(), size_t(0));
  QVERIFY(heightOf(*scene.meshes[0]) < 1e-9);
  QCOMPARE(w.frame.action("Edit", "Redo")->text(), QString("Redo add fold"));
  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(scene.folds[0].size(), size_t(1));
  QVERIFY(heightOf(*scene.meshes[0]) > 0.1);
  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(scene.patchCount(), 0);
  QVERIFY(!w.frame.isWindowModified());
  QTest::keyClick(&view, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(scene.patchCount(), 1);
  QVERIFY(w.frame.isWindowModified());
}

}  // namespace corvane
