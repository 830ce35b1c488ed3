#pragma once
// Where the window's time goes between a slider event and the picture on screen: the slider link
// and the view mark the moments they reach as they go (a refold's begin and end, a paint's begin
// and end with the time spent in the drawing back end, the frame's swap), and whoever times the
// window (the window benchmark) reads the marks of the last frame. Marking costs a clock read.
// User-interface thread only.

#include <chrono>

namespace corvane {

struct FrameTimeline {
  using Clock = std::chrono::steady_clock;
  Clock::time_point refoldBegin{}, refoldEnd{};
  Clock::time_point paintBegin{}, paintEnd{};
  double paintBackEndSeconds = 0;  // of the last paint, spent in the drawing back end's calls
  Clock::time_point swapped{};
  int refolds = 0;  // counted from the start of the program
  int paints = 0;
  int swaps = 0;
};

// The window's one timeline.
FrameTimeline& frameTimeline();

}  // namespace corvane
