/*
 * Turns a fold slider's signals into refolds and design edits. A reported position goes from
 * changed() through schedule() and flush() to apply(), while released() calls apply() directly
 * unless a refold or a command is running. applied_ is the position the folds were last set from
 * and pending_ the one still to come; drag_ and edit_ stay open until a release is applied or the
 * drag is dropped.
 */
#include "app/fold_slider_link.h"

#include <QSlider>

#include "app/busy_state.h"
#include "app/frame_timeline.h"
#include "model/workbench.h"

namespace corvane {

namespace {
// While a command rebuilds the design, a scheduled refold waits this long before it looks again.
constexpr int kBusyRetryMs = 50;
}  // namespace

FoldSliderLink::FoldSliderLink(QSlider& slider, FoldSlider kind, Workbench& workbench, const SketchView& view,
                               std::function<double(int)> value, std::function<void()> refolded)
    : QObject(&slider),
      slider_(slider),
      kind_(kind),
      workbench_(workbench),
      view_(view),
      value_(std::move(value)),
      refolded_(std::move(refolded)),
      applied_(slider.value()),
      edit_(workbench, kind == FoldSlider::Angle ? "change fold angle" : "change fold width") {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &FoldSliderLink::flush);
  connect(&slider_, &QSlider::valueChanged, this, &FoldSliderLink::changed);
  connect(&slider_, &QSlider::sliderPressed, this, &FoldSliderLink::pressed);
  connect(&slider_, &QSlider::sliderReleased, this, &FoldSliderLink::released);
}

FoldSliderLink::~FoldSliderLink() = default;

void FoldSliderLink::setPosition(int position) {
  dropPending();
  drag_.reset();
  edit_.close();
  // Set before the slider moves, so that the valueChanged it emits finds nothing new in changed()
  // and starts no refold.
  applied_ = position;
  slider_.setValue(position);
}

void FoldSliderLink::pressed() {
  edit_.open();
  drag_.emplace(kind_, workbench_.sheetParams, *workbench_.scene, view_);
  dragMoved_ = false;
}

void FoldSliderLink::changed(int position) {
  // Going back to the applied position still counts while another is pending: with 10 applied and
  // 12 waiting, a return to 10 must replace the 12.
  if (position == applied_ && !pending_) return;
  edit_.open();
  schedule(position, !slider_.isSliderDown());
}

void FoldSliderLink::released() {
  dropPending();
  const int position = slider_.value();
  // A click on the handle that moved nothing leaves the folds alone.
  if (!dragMoved_ && position == applied_) {
    drag_.reset();
    edit_.close();
    return;
  }
  // Queued as a release, so flush() keeps trying until the running work ends; drag_ and edit_ stay
  // open meanwhile.
  if (refolding_ || BusyScope::active()) {
    schedule(position, true);
    return;
  }
  apply(position, true);
}

void FoldSliderLink::dropPending() {
  timer_.stop();
  pending_.reset();
  pendingRelease_ = false;
}

void FoldSliderLink::schedule(int position, bool release) {
  pending_ = position;
  // Once a release is due, a later move cannot take it back; only dropPending() clears it.
  pendingRelease_ = pendingRelease_ || release;
  if (flushPosted_ || timer_.isActive()) return;
  // Posted rather than timed: the refold then runs before the window repaints for the slider's own
  // move (that repaint waits behind every ordinary posted event), so one frame shows both.
  flushPosted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        flushPosted_ = false;
        flush();
      },
      Qt::QueuedConnection);
}

void FoldSliderLink::flush() {
  if (!pending_) return;
  if (refolding_ || BusyScope::active()) {
    timer_.start(kBusyRetryMs);
    return;
  }
  const int position = *pending_;
  const bool release = pendingRelease_;
  dropPending();
  // A move back to the applied position needs no refold, but a release still owes the exact one.
  if (!release && position == applied_) return;
  apply(position, release);
}

void FoldSliderLink::apply(int position, bool release) {
  FrameTimeline& timeline = frameTimeline();
  timeline.refoldBegin = FrameTimeline::Clock::now();
  edit_.open();
  refolding_ = true;
  const double value = value_(position);
  if (release) {
    if (!drag_) drag_.emplace(kind_, workbench_.sheetParams, *workbench_.scene, view_);
    drag_->release(value);
    drag_.reset();
  } else {
    // A move without an open drag starts one as a press would; dragMoved_ is set afterwards
    // because pressed() clears it.
    if (!drag_) pressed();
    drag_->move(value);
    dragMoved_ = true;
  }
  applied_ = position;
  refolding_ = false;
  if (release) edit_.close();
  timeline.refoldEnd = FrameTimeline::Clock::now();
  ++timeline.refolds;
  if (refolded_) refolded_();
}

}  // namespace corvane
