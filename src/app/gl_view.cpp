#include "app/gl_view.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>
#include <cmath>

#include "app/event_translation.h"
#include "gldraw/gl_canvas.h"
#include "model/workbench.h"

namespace corvane {

COpenGLView::COpenGLView(Workbench& workbench, QWidget* parent)
    : QOpenGLWidget(parent), DesignView(&workbench), workbench_(workbench) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  workbench_.glView = this;
}

COpenGLView::~COpenGLView() {
  if (workbench_.glView == this) workbench_.glView = nullptr;
  // The canvas deletes its textures: that needs the view's context.
  if (canvas_) {
    makeCurrent();
    canvas_.reset();
    doneCurrent();
  }
}

Eigen::Vector2i COpenGLView::pointerPosition() const {
  const QPoint local = mapFromGlobal(QCursor::pos());
  const double ratio = devicePixelRatioF();
  return Eigen::Vector2i(static_cast<int>(std::lround(local.x() * ratio)),
                         static_cast<int>(std::lround(local.y() * ratio)));
}

void COpenGLView::initializeGL() { canvas_ = std::make_unique<GlCanvas>(); }

void COpenGLView::resizeGL(int, int) { syncSize(); }

void COpenGLView::syncSize() {
  const double ratio = devicePixelRatioF();
  DesignView::resize(static_cast<int>(std::lround(QWidget::width() * ratio)),
                     static_cast<int>(std::lround(QWidget::height() * ratio)));
}

double COpenGLView::sceneDepthAt(int x, int windowY) {
  if (!canvas_) return 1;
  // Called from input handlers, or while painting when the context is already current.
  const bool wasCurrent = QOpenGLContext::currentContext() == context();
  if (!wasCurrent) makeCurrent();
  const double depth = canvas_->readDepth(x, windowY);
  if (!wasCurrent) doneCurrent();
  return depth;
}

void COpenGLView::deliverMouse(QMouseEvent* event) {
  const std::optional<ih::InputEvent> input = translateMouse(*event, devicePixelRatioF());
  if (input && handler_) ih::deliverEvent(*handler_, *input);
  event->accept();
}

void COpenGLView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  deliverMouse(event);
}

void COpenGLView::mouseReleaseEvent(QMouseEvent* event) { deliverMouse(event); }

void COpenGLView::mouseDoubleClickEvent(QMouseEvent* event) { deliverMouse(event); }

void COpenGLView::mouseMoveEvent(QMouseEvent* event) { deliverMouse(event); }

void COpenGLView::wheelEvent(QWheelEvent* event) {
  const std::optional<ih::InputEvent> input = translateWheel(*event, devicePixelRatioF());
  if (input && handler_) ih::deliverEvent(*handler_, *input);
  event->accept();
}

void COpenGLView::keyPressEvent(QKeyEvent* event) {
  const std::optional<ih::InputEvent> input = translateKey(*event);
  if (input && handler_ && ih::deliverEvent(*handler_, *input)) return;
  QOpenGLWidget::keyPressEvent(event);
}

void COpenGLView::keyReleaseEvent(QKeyEvent* event) {
  const std::optional<ih::InputEvent> input = translateKey(*event);
  if (input && handler_ && ih::deliverEvent(*handler_, *input)) return;
  QOpenGLWidget::keyReleaseEvent(event);
}

}  // namespace corvane
