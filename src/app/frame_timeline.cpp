/*
 * Holds the single timeline its callers share, built on the first call.
 */
#include "app/frame_timeline.h"

namespace corvane {

FrameTimeline& frameTimeline() {
  static FrameTimeline timeline;
  return timeline;
}

}  // namespace corvane
