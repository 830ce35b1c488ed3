#pragma once
// The fold-control page: the angle and width sliders of the selected folds. The fold-line mode
// shows it after each new fold; the window implements it, a design without a window has none.

namespace corvane {

class FoldControls {
 public:
  virtual ~FoldControls() = default;
  // show: read the first selected fold's angle and width into the sliders and show them;
  // otherwise hide them.
  virtual void ShowFoldControls(bool show) = 0;
};

}  // namespace corvane
