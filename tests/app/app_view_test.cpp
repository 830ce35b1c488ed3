// The view in the window as a user meets it: a loaded design framed in both halves, and pans and
// wheel notches that keep what is under the pointer under it.

#include <QTest>
#include <QWheelEvent>
#include <algorithm>

#include "app_test_classes.h"
#include "app_window_fixture.h"
#include "mesh/sheet_mesh.h"
#include "view/camera_projection.h"

namespace corvane {

namespace {

// The pixel box (origin top-left) that every sheet's flat or folded vertices span through the
// view's camera `index`.
QRectF designBox(CCorvaneView& view, const Workbench& workbench, int index) {
  const ViewCamera& camera = view.applyCamera(index);
  double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
  for (const auto& sheet : workbench.scene->meshes)
    for (OpenMesh::VertexHandle v : sheet->vertices()) {
      const auto& p = sheet->point(v);
      const Vec3 model = index == 0 ? Vec3(sheet->uv(v).x(), sheet->uv(v).y(), 0) : Vec3(p[0], p[1], p[2]);
      Vec3 window;
      if (!projectPoint(camera, model, window)) continue;
      left = std::min(left, window.x());
      right = std::max(right, window.x());
      top = std::min(top, camera.viewport[3] - window.y());
      bottom = std::max(bottom, camera.viewport[3] - window.y());
    }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Where model point `p` shows through the camera of its half, origin top-left.
QPointF pixelOf(CCorvaneView& view, int index, const Vec3& p) {
  const ViewCamera& camera = view.applyCamera(index);
  Vec3 window;
  if (!projectPoint(camera, p, window)) return QPointF(-1e9, -1e9);
  return QPointF(window.x(), camera.viewport[3] - window.y());
}

// A point over the design in each half: the middle of the first patch's flat sheet on the left,
// the folded point of its middle vertex on the right.
QPoint overDesign(CCorvaneView& view, const Workbench& workbench, int index) {
  const QRectF box = designBox(view, workbench, index);
  if (index == 0) return box.center().toPoint();
  const CSheetMesh& sheet = *workbench.scene->meshes[0];
  const Vec2 middle = (sheet.bboxMin + sheet.bboxMax).head<2>() / 2;
  OpenMesh::VertexHandle best;
  for (OpenMesh::VertexHandle v : sheet.vertices())
    if (!best.is_valid() || (sheet.uv(v) - middle).norm() < (sheet.uv(best) - middle).norm()) best = v;
  const auto& p = sheet.point(best);
  return pixelOf(view, 1, Vec3(p[0], p[1], p[2])).toPoint();
}

void sendWheel(CCorvaneView& view, QPoint at, int delta) {
  QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&view, &event);
}

}  // namespace

void AppViewTest::openedDesignFillsMostOfEachHalf() {
  Window w;
  QVERIFY(w.loadTote());
  w.frameImage();
  CCorvaneView& view = w.frame.view();
  for (int index : {0, 1}) {
    const QRectF box = designBox(view, w.workbench, index);
    const DesignView& halves = view;
    const double fill = std::max(box.width() / (halves.width() / 2.0), box.height() / double(halves.height()));
    QVERIFY2(fill >= 0.5 && fill <= 0.9, qPrintable(QString("half %1 filled %2").arg(index).arg(fill)));
  }
}

void AppViewTest::rightDragCarriesThePointUnderThePointer() {
  Window w;
  QVERIFY(w.loadTote());
  CCorvaneView& view = w.frame.view();
  for (int index : {0, 1}) {
    w.frameImage();  // the depth buffer of the picture the user sees
    const QPoint start = overDesign(view, w.workbench, index);
    Vec3 grabbed;
    QVERIFY(view.Unproject(start.x(), start.y(), grabbed));
    sendMouse(view, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
    for (int step = 1; step <= 10; ++step)
      sendMouse(view, QEvent::MouseMove, start + QPoint(10 * step, -3 * step), Qt::NoButton, Qt::RightButton);
    sendMouse(view, QEvent::MouseButtonRelease, start + QPoint(100, -30), Qt::RightButton, Qt::NoButton);
    const QPointF moved = pixelOf(view, index, grabbed) - QPointF(start);
    QVERIFY2(std::abs(moved.x() - 100) <= 5 && std::abs(moved.y() + 30) <= 5,
             qPrintable(QString("half %1 moved the point by %2, %3").arg(index).arg(moved.x()).arg(moved.y())));
  }
}

void AppViewTest::wheelNotchKeepsThePointUnderThePointer() {
  Window w;
  QVERIFY(w.loadTote());
  CCorvaneView& view = w.frame.view();
  for (int index : {0, 1})
    for (int delta : {120, -120}) {
      w.frameImage();
      const QPoint at = overDesign(view, w.workbench, index) + QPoint(7, -5);
      Vec3 under;
      QVERIFY(view.Unproject(at.x(), at.y(), under));
      const double scaleBefore = view.camera(index).rotation.col(0).head<3>().norm();
      sendWheel(view, at, delta);
      QVERIFY(view.camera(index).rotation.col(0).head<3>().norm() != scaleBefore);
      const QPointF drift = pixelOf(view, index, under) - QPointF(at);
      QVERIFY2(std::hypot(drift.x(), drift.y()) <= 3,
               qPrintable(QString("half %1 drifted %2, %3").arg(index).arg(drift.x()).arg(drift.y())));
    }
}

}  // namespace corvane
