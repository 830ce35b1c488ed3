#pragma once
// Work that runs beside the window (the LIC images) in the status bar: its label and a progress
// bar, hidden while nothing runs. Unlike a command's progress it blocks nothing and has no cancel
// button: the work stops by itself when its result is no longer wanted.

class QLabel;
class QProgressBar;
class QStatusBar;
class QString;

namespace corvane {

class BackgroundProgress {
 public:
  // `statusBar` (not owned) receives the label and the bar.
  explicit BackgroundProgress(QStatusBar& statusBar);

  void begin(const QString& label);
  // `fraction` in [0, 1].
  void step(double fraction);
  void end();
  bool shown() const;
  QProgressBar& bar() { return *bar_; }

 private:
  QLabel* label_;
  QProgressBar* bar_;
};

}  // namespace corvane
