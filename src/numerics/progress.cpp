/*
 * Forwards one thread's progress to its sink, if any; a depth count hides nested begins and ends,
 * while steps pass from every level.
 */
#include "numerics/progress.h"

#include "numerics/console.h"

namespace corvane {

void Progress::begin(std::string_view label) {
  if (depth_++ == 0 && sink_) sink_->begin(label);
}

void Progress::step(double fraction) {
  if (sink_) sink_->step(fraction);
}

void Progress::end() {
  // An unmatched end leaves the depth at 0 and reaches no sink.
  if (depth_ > 0 && --depth_ == 0 && sink_) sink_->end();
}

bool Progress::cancelled() { return sink_ && sink_->cancelled(); }

ProgressSink* Progress::setSink(ProgressSink* sink) {
  ProgressSink* previous = sink_;
  sink_ = sink;
  return previous;
}

Progress& progress() {
  thread_local Progress instance;
  return instance;
}

bool loopCancelled(std::string_view what, int done, int total) {
  if (!progress().cancelled()) return false;
  // A string_view need not be null-terminated, so its size bounds the print.
  console().outf("%.*s stopped after %d of %d\n", static_cast<int>(what.size()), what.data(), done, total);
  return true;
}

}  // namespace corvane
