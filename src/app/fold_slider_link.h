#pragma once
// Binds one fold slider of the window to FoldSliderDrag, the drag the command line makes too. A
// drag refolds the selected patch while it moves, without queueing: every position the slider
// reports is only stored, and one refold posted to the event loop runs at the position stored last
// (before the window repaints, so that one frame shows the slider and the refolded design), so the
// positions that arrive while a slow refold runs collapse into one refold. Letting the slider go
// refolds exactly at once at its final position; a key or page step (no drag) is a move and a
// release in one, coalesced the same way. A drag is one design edit, one undo step, from the press
// (or a key or wheel step's first position) to the release.

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

#include "history/design_edits.h"
#include "model/sketch_view.h"
#include "sketching/fold_slider_drag.h"

class QSlider;

namespace corvane {

class Workbench;

class FoldSliderLink : public QObject {
 public:
  // `slider`, `workbench` and `view` (not owned) must outlive the link. `value` turns a slider
  // position into the drag's value (degrees or a width factor), read when the refold runs;
  // `refolded` is called after each refold (also one that found nothing selected).
  FoldSliderLink(QSlider& slider, FoldSlider kind, Workbench& workbench, const SketchView& view,
                 std::function<double(int position)> value, std::function<void()> refolded);
  ~FoldSliderLink() override;

  // The position the folds were last set from.
  int appliedPosition() const { return applied_; }
  // Puts the slider at `position` as the folds already are: no refold, and a drag or refold not yet
  // made is dropped.
  void setPosition(int position);

 private:
  void changed(int position);
  void pressed();
  void released();
  void flush();
  // Refolds at `position`: a move of the current drag, or with `release` the exact final refold.
  void apply(int position, bool release);
  void schedule(int position, bool release);
  void dropPending();

  QSlider& slider_;
  FoldSlider kind_;
  Workbench& workbench_;
  const SketchView& view_;
  std::function<double(int)> value_;
  std::function<void()> refolded_;

  std::optional<FoldSliderDrag> drag_;  // from press to release
  bool dragMoved_ = false;              // the drag has refolded at least once
  int applied_;
  std::optional<int> pending_;  // the position a scheduled refold will use
  bool pendingRelease_ = false;
  bool flushPosted_ = false;  // a refold at pending_ is posted to the event loop
  bool refolding_ = false;    // guards against a refold started from inside one
  HeldDesignEdit edit_;       // the design edit of the current drag or step
  QTimer timer_;
};

}  // namespace corvane
