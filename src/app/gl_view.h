#pragma once
// The OpenGL window of the design view: a QOpenGLWidget that is also the DesignView the rest of
// the system works with. It owns the OpenGL drawing back end, hands its size in device pixels to
// the two cameras, reads the depth buffer for lifting pointer positions, and turns Qt's input
// events into plain input events for the workbench's handler tree. It is the workbench's view.

#include <QOpenGLWidget>
#include <functional>
#include <memory>
#include <optional>

#include "interaction/input_event.h"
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
  void setPointerVisible(bool visible) override;
  void showModeHint(const std::string& hint) override;

  // Where the mode hints go (the main window's status bar); unset: they are dropped.
  void setModeHintSink(std::function<void(const QString&)> sink) { modeHintSink_ = std::move(sink); }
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
  // Ctrl and Shift count as released: their key-ups go to whichever window has the focus then, and
  // a drawing mode must not outlive the key that holds it.
  void focusOutEvent(QFocusEvent* event) override;

  Workbench& workbench_;

 private:
  void deliverMouse(QMouseEvent* event);
  // Hands `input` to the workbench's handler tree; false when there is none or nobody handled it.
  bool deliver(const std::optional<ih::InputEvent>& input);

  std::unique_ptr<GlCanvas> canvas_;
  std::function<void(const QString&)> modeHintSink_;
  bool frozen_ = false;
};

}  // namespace corvane
