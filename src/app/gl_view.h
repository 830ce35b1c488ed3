#pragma once
// The OpenGL window of the design view: a QOpenGLWidget that is also the DesignView the rest of
// the system works with. It owns the OpenGL drawing back end, hands its size in device pixels to
// the two cameras, reads the depth buffer for lifting pointer positions, and turns Qt's input
// events into plain input events for its handler.

#include <QOpenGLWidget>
#include <memory>

#include "interaction/input_handler.h"
#include "view/design_view.h"

namespace corvane {

class GlCanvas;
class Workbench;

class COpenGLView : public QOpenGLWidget, public DesignView {
 public:
  // `workbench` (not owned) must outlive the view.
  COpenGLView(Workbench& workbench, QWidget* parent);
  ~COpenGLView() override;

  void redraw() override { update(); }
  Eigen::Vector2i pointerPosition() const override;

  // The handler that receives the view's input events (not owned; null: events are dropped).
  void setInputHandler(ih::input_handler* handler) { handler_ = handler; }
  // The drawing back end; null before the context exists.
  GlCanvas* canvas() { return canvas_.get(); }
  // While frozen, repaints keep the last picture (a command is rebuilding the design).
  void setFrozen(bool frozen) { frozen_ = frozen; }
  bool frozen() const { return frozen_; }
  // Hands the widget's current size in device pixels to the cameras (before the first paint the
  // GL context has not reported it yet).
  void syncSize();

 protected:
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  double sceneDepthAt(int x, int windowY) override;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

  Workbench& workbench_;

 private:
  void deliverMouse(QMouseEvent* event);

  std::unique_ptr<GlCanvas> canvas_;
  ih::input_handler* handler_ = nullptr;
  bool frozen_ = false;
};

}  // namespace corvane
