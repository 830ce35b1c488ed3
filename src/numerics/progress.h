#pragma once
// Progress of long work (loading, folding every patch, relaxing a grid, optimising seams). The
// algorithms report through progress(); the desktop application installs a sink that shows a
// progress bar and keeps the window alive, the command line and the tests keep the default, which
// does nothing. Each thread has a progress() of its own: work on a worker thread reports to the
// sink installed on that thread (none by default), never to the window's.

#include <string_view>

namespace corvane {

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void begin(std::string_view label) = 0;
  // `fraction` in [0, 1]; a negative value means "busy, amount unknown".
  virtual void step(double fraction) = 0;
  virtual void end() = 0;
  // Whether the user asked to stop the work in progress; work that can stop asks between steps
  // (a sink may take the moment to let the user's request arrive).
  virtual bool cancelled() { return false; }
};

class Progress {
 public:
  void begin(std::string_view label);
  void step(double fraction);
  void end();
  // True when the sink reports that the user asked to stop; false without a sink.
  bool cancelled();
  // Installs a sink (not owned) and returns the previous one; nullptr for none.
  ProgressSink* setSink(ProgressSink* sink);

 private:
  ProgressSink* sink_ = nullptr;
  int depth_ = 0;  // nested begin/end pairs report only the outermost
};

// The calling thread's progress.
Progress& progress();

// For a loop of `total` rounds (iterations, passes, sweeps) that the user may stop: asked before
// round `done`, true when the work in progress is cancelled, after printing "<what> stopped after
// <done> of <total>" on the console.
bool loopCancelled(std::string_view what, int done, int total);

// Reports `label` from construction to destruction.
class ProgressScope {
 public:
  explicit ProgressScope(std::string_view label) { progress().begin(label); }
  ~ProgressScope() { progress().end(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
};

}  // namespace corvane
