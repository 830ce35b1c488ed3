/*
 * Connects a Qt widget to the design view and the handler tree. Input events are translated, with
 * mouse and wheel positions scaled by the device pixel ratio, and passed to the workbench's root
 * handler. The canvas exists from initializeGL to the destructor, and code that uses it outside
 * painting has to make the context current first. The constructor registers the view with the
 * workbench, and the destructor takes it back.
 */
#include "app/gl_view.h"

#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>
#include <cmath>

#include "app/event_translation.h"
#include "gldraw/gl_canvas.h"
#include "interaction/input_handler.h"
#include "model/workbench.h"

namespace corvane {

COpenGLView::COpenGLView(Workbench& workbench, QWidget* parent)
    : QOpenGLWidget(parent), DesignView(&workbench), workbench_(workbench) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  workbench_.glView = this;
  workbench_.designView = this;
}

COpenGLView::~COpenGLView() {
  // Each pointer is cleared only if it still names this view, so a view registered later is kept.
  if (workbench_.glView == this) workbench_.glView = nullptr;
  if (workbench_.designView == this) workbench_.designView = nullptr;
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
  // Qt reports logical pixels while the view works in device pixels: at a ratio of 1.5, x = 101
  // gives 151.5, which rounds to 152.
  return Eigen::Vector2i(static_cast<int>(std::lround(local.x() * ratio)),
                         static_cast<int>(std::lround(local.y() * ratio)));
}

void COpenGLView::setPointerVisible(bool visible) {
  if (visible)
    unsetCursor();
  else
    setCursor(Qt::BlankCursor);
}

void COpenGLView::showModeHint(const std::string& hint) {
  if (modeHintSink_) modeHintSink_(QString::fromStdString(hint));
}

// Qt calls this with the context current, which is why the canvas is made here and not in the
// constructor.
void COpenGLView::initializeGL() { canvas_ = std::make_unique<GlCanvas>(); }

void COpenGLView::resizeGL(int, int) { syncSize(); }

void COpenGLView::syncSize() {
  const double ratio = devicePixelRatioF();
  DesignView::resize(static_cast<int>(std::lround(QWidget::width() * ratio)),
                     static_cast<int>(std::lround(QWidget::height() * ratio)));
}

double COpenGLView::sceneDepthAt(int x, int windowY) {
  // Before there is a canvas the answer is 1, the far end of the default depth range, as if
  // nothing had been drawn there.
  if (!canvas_) return 1;
  // Called from input handlers, or while painting when the context is already current.
  const bool wasCurrent = QOpenGLContext::currentContext() == context();
  if (!wasCurrent) makeCurrent();
  const double depth = canvas_->readDepth(x, windowY);
  // Releases the context only if this call took it; releasing it during painting would break the
  // rest of the frame.
  if (!wasCurrent) doneCurrent();
  return depth;
}

bool COpenGLView::deliver(const std::optional<ih::InputEvent>& input) {
  ih::input_handler* root = workbench_.interactionRoot.get();
  return input && root && ih::deliverEvent(*root, *input);
}

void COpenGLView::deliverMouse(QMouseEvent* event) {
  deliver(translateMouse(*event, devicePixelRatioF()));
  // Accepted whether or not a handler used it, so the event does not travel on to the parent
  // widget. Keys differ: an unhandled one goes to the base class.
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
  deliver(translateWheel(*event, devicePixelRatioF()));
  event->accept();
}

void COpenGLView::keyPressEvent(QKeyEvent* event) {
  if (deliver(translateKey(*event))) return;
  QOpenGLWidget::keyPressEvent(event);
}

void COpenGLView::keyReleaseEvent(QKeyEvent* event) {
  if (deliver(translateKey(*event))) return;
  QOpenGLWidget::keyReleaseEvent(event);
}

void COpenGLView::focusOutEvent(QFocusEvent* event) {
  // Sent without checking whether the keys are down, so handlers must put up with a key-up that
  // had no key-down.
  deliver(ih::keyEvent(ih::EventKind::KeyUp, ih::kKeyCtrl));
  deliver(ih::keyEvent(ih::EventKind::KeyUp, ih::kKeyShift));
  QOpenGLWidget::focusOutEvent(event);
}

}  // namespace corvane
