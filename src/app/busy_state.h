#pragma once
// What the window does while a command runs: the GL view keeps its last picture (its state may be
// half-built), user input is swallowed, the pointer shows a wait cursor, and a progress bar in the
// status bar follows progress() while the rest of the window keeps repainting.

#include <QElapsedTimer>
#include <QObject>

#include "numerics/progress.h"

class QLabel;
class QProgressBar;
class QStatusBar;
class QToolButton;
class QWidget;

namespace corvane {

// Shows progress() in the status bar and keeps the window alive: events are processed at most every
// ~50 ms while work reports steps (user input only while a BusyScope lets the cancel button and
// Escape through). The "Cancel" button beside the bar, or Escape, asks the work to stop; work that
// can stop asks cancelled() between steps.
class StatusProgress : public QObject, public ProgressSink {
 public:
  // `statusBar` (not owned) receives a label and a bar, hidden until work begins. Installs itself
  // as progress()'s sink until destruction.
  explicit StatusProgress(QStatusBar& statusBar);
  ~StatusProgress() override;
  StatusProgress(const StatusProgress&) = delete;
  StatusProgress& operator=(const StatusProgress&) = delete;

  void begin(std::string_view label) override;
  void step(double fraction) override;
  void end() override;
  // While work is shown, lets a click on "Cancel" or Escape arrive first (at most every ~50 ms), so
  // that loops which only ask are stoppable too.
  bool cancelled() override;

  // Escape while work is shown asks it to stop.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void keepAlive(bool force);

  QLabel* label_;
  QProgressBar* bar_;
  QToolButton* cancel_;
  bool cancelled_ = false;
  bool working_ = false;
  QElapsedTimer sinceEvents_;
  ProgressSink* previous_;
};

// Swallows mouse, wheel, key and shortcut events while it is installed on the application, except
// the pointer's on widgets marked with markWorksWhileBusy (the cancel button).
class InputBlocker : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

void markWorksWhileBusy(QWidget& widget);

// From construction to destruction: `view` (not owned) stops repainting, input is blocked and the
// cursor waits. Nested scopes are harmless.
class BusyScope {
 public:
  explicit BusyScope(QWidget& view);
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

  // True while any scope is alive.
  static bool active();

 private:
  QWidget& view_;
  bool viewWasUpdating_;
  InputBlocker blocker_;
};

}  // namespace corvane
