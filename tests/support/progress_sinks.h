#pragma once
// Progress sinks for tests. Each installs itself as progress()'s sink while it lives and puts the
// previous one back after.

#include <string_view>

#include "numerics/progress.h"

namespace corvane::testing {

// Takes every report and does nothing with it; derived sinks override what they watch.
class InstalledProgressSink : public ProgressSink {
 public:
  InstalledProgressSink() : previous_(progress().setSink(this)) {}
  ~InstalledProgressSink() override { progress().setSink(previous_); }
  InstalledProgressSink(const InstalledProgressSink&) = delete;
  InstalledProgressSink& operator=(const InstalledProgressSink&) = delete;
  void begin(std::string_view) override {}
  void step(double) override {}
  void end() override {}

 private:
  ProgressSink* previous_;
};

// The user has asked to stop: work that asks whether it is cancelled hears yes.
class CancelRequested : public InstalledProgressSink {
 public:
  bool cancelled() override { return true; }
};

}  // namespace corvane::testing
