#include "sewing/seam_resample.h"

#include <cmath>
#include <vector>

#include "numerics/console.h"
#include "sewing/seam_arcs.h"

namespace corvane {

namespace {

// The border as a doubly linked ring. Nodes 0 .. n-1 are the old points; resampled points are
// appended; replaced points stay in the node list, marked dead.
class BorderRing {
 public:
  explicit BorderRing(const Polyline& points) {
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) nodes_.push_back({points[i], (i + 1) % n, (i + n - 1) % n, true});
    alive_ = n;
  }

  bool alive(int node) const { return nodes_[node].alive; }
  const Vec2& point(int node) const { return nodes_[node].point; }

  // Nodes from `start` to `end`, both included, stepping in the given direction.
  std::vector<int> walk(int start, int end, bool forward) const {
    std::vector<int> chain{start};
    while (chain.back() != end && static_cast<int>(chain.size()) <= alive_)
      chain.push_back(step(chain.back(), forward));
    return chain;
  }

  // Replaces the nodes strictly inside `chain` by new nodes at `points`, in walking order.
  void replaceInterior(const std::vector<int>& chain, const Polyline& points, bool forward) {
    for (size_t k = 1; k + 1 < chain.size(); ++k) nodes_[chain[k]].alive = false;
    alive_ -= static_cast<int>(chain.size()) - 2;
    int previous = chain.front();
    for (const Vec2& q : points) {
      nodes_.push_back({q, -1, -1, true});
      const int node = static_cast<int>(nodes_.size()) - 1;
      link(previous, node, forward);
      previous = node;
      ++alive_;
    }
    link(previous, chain.back(), forward);
  }

  // The living nodes in ring order, starting after the last living node among the first
  // `oldCount`.
  std::vector<int> order(int oldCount) const {
    int last = oldCount - 1;
    while (last > 0 && !alive(last)) --last;
    std::vector<int> nodes;
    const int first = nodes_[last].next;
    int node = first;
    do {
      nodes.push_back(node);
      node = nodes_[node].next;
    } while (node != first && static_cast<int>(nodes.size()) < alive_);
    return nodes;
  }

  int size() const { return static_cast<int>(nodes_.size()); }

 private:
  struct Node {
    Vec2 point;
    int next;
    int prev;
    bool alive;
  };

  int step(int node, bool forward) const { return forward ? nodes_[node].next : nodes_[node].prev; }

  void link(int from, int to, bool forward) {
    if (forward) {
      nodes_[from].next = to;
      nodes_[to].prev = from;
    } else {
      nodes_[from].prev = to;
      nodes_[to].next = from;
    }
  }

  std::vector<Node> nodes_;
  int alive_ = 0;
};

// Points every `spacing` along the chain from its start; the last is dropped when it lies closer
// than 0.2 spacing to the chain's end.
Polyline samplesAlong(const BorderRing& ring, const std::vector<int>& chain, double spacing) {
  Polyline samples;
  double untilNext = spacing;
  for (size_t k = 1; k < chain.size(); ++k) {
    const Vec2& a = ring.point(chain[k - 1]);
    const Vec2& b = ring.point(chain[k]);
    const double length = (b - a).norm();
    double along = 0;
    while (untilNext <= length - along) {
      along += untilNext;
      samples.push_back(a + (b - a) * (along / length));
      untilNext = spacing;
    }
    untilNext -= length - along;
  }
  if (!samples.empty() && (samples.back() - ring.point(chain.back())).norm() < 0.2 * spacing) samples.pop_back();
  return samples;
}

double chainLength(const BorderRing& ring, const std::vector<int>& chain) {
  double length = 0;
  for (size_t k = 1; k < chain.size(); ++k) length += (ring.point(chain[k]) - ring.point(chain[k - 1])).norm();
  return length;
}

void resampleArc(BorderRing& ring, const BorderArc& arc, double spacing) {
  if (!ring.alive(arc.start) || !ring.alive(arc.end)) return;
  const std::vector<int> chain = ring.walk(arc.start, arc.end, arc.forward);
  if (chain.back() != arc.end || std::floor(chainLength(ring, chain) / spacing + 0.5) == 0) return;
  ring.replaceInterior(chain, samplesAlong(ring, chain, spacing), arc.forward);
}

}  // namespace

void resampleSeams(SewingState& state, double spacing) {
  const int n = static_cast<int>(state.boundary.size());
  if (n == 0 || !(spacing > 0)) return;
  BorderRing ring(state.boundary);
  for (const Seam& seam : state.seams) {
    resampleArc(ring, arcA(seam), spacing);
    resampleArc(ring, arcB(seam), spacing);
  }

  std::vector<int> newPosition(ring.size(), -1);
  state.boundary.clear();
  for (int node : ring.order(n)) {
    newPosition[node] = static_cast<int>(state.boundary.size());
    state.boundary.push_back(ring.point(node));
  }

  std::vector<Seam> kept;
  for (size_t i = 0; i < state.seams.size(); ++i) {
    Seam seam = state.seams[i];
    int* ends[4] = {&seam.startA, &seam.endA, &seam.startB, &seam.endB};
    bool whole = true;
    for (int* end : ends) {
      whole = whole && newPosition[*end] >= 0;
      *end = newPosition[*end];
    }
    if (whole)
      kept.push_back(seam);
    else
      console().errf("seam %d lost an end point to another seam and was dropped\n", static_cast<int>(i));
  }
  state.seams = std::move(kept);
}

}  // namespace corvane
