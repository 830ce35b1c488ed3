#include "sketching/polyline_follow.h"

namespace corvane {

namespace {

constexpr int kFollowPasses = 10;

// Whether point i is recomputed from its neighbours: not the ends of an open polyline, nor the held
// point of a closed one.
bool follows(int i, int n, bool closed, int held) {
  if (closed) return i != held;
  return i > 0 && i < n - 1;
}

}  // namespace

std::vector<Vec2> detailVectors(const Polyline& polyline, bool closed) {
  const int n = static_cast<int>(polyline.size());
  std::vector<Vec2> details(n, Vec2::Zero());
  for (int i = 0; i < n; ++i)
    if (follows(i, n, closed, -1)) details[i] = polyline[i] - (polyline[(i + n - 1) % n] + polyline[(i + 1) % n]) / 2;
  return details;
}

void followMovedPoint(Polyline& polyline, const std::vector<Vec2>& details, int moved, bool closed) {
  const int n = static_cast<int>(polyline.size());
  if (moved < 0 || moved >= n || static_cast<int>(details.size()) != n) return;
  const Vec2 target = polyline[moved];
  const int held = (moved + n / 2) % n;
  for (int pass = 0; pass < kFollowPasses; ++pass) {
    const Polyline previous = polyline;
    for (int i = 0; i < n; ++i)
      if (follows(i, n, closed, held))
        polyline[i] = (previous[(i + n - 1) % n] + previous[(i + 1) % n]) / 2 + details[i];
    polyline[moved] = target;
  }
}

}  // namespace corvane
