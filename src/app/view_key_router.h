#pragma once
// Keys typed anywhere in the main window reach the design view unless the widget that has the
// keyboard uses them, so that the view's keys (W, R, F, Delete, the Ctrl and Shift modes, ...) work
// without a click into the view first: letters, digits and Delete go to the view unless a text
// field has the focus; arrows unless a slider, list, tab bar or text field has it; Ctrl and Shift
// go to the view as well as to the focused widget unless a text field has it. Keys held with Ctrl
// or Alt stay with the focused widget and the shortcuts. A key the view does not take goes on to
// the focused widget.

#include <QObject>

class QKeyEvent;
class QWidget;

namespace corvane {

class ViewKeyRouter : public QObject {
 public:
  // `window` and `view` (not owned) must outlive the router, which filters the application's
  // events until destroyed.
  ViewKeyRouter(QWidget& window, QWidget& view);
  ~ViewKeyRouter() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Whether `focus` (the window's focused widget, or null) leaves key `key` to the view.
  static bool leavesKeyToView(const QWidget* focus, int key);

 private:
  QWidget& window_;
  QWidget& view_;
};

}  // namespace corvane
