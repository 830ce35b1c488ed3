// Stacking orders of a thick fold: validity, random orders, layer moves and level picks.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "numerics/console.h"
#include "numerics/random.h"
#include "thickfold/thick_fold.h"

namespace corvane {

std::vector<bool> thickFoldSides(const std::vector<int>& order) {
  std::vector<bool> sides(order.empty() ? 0 : order.size() - 1);
  for (size_t k = 0; k < sides.size(); ++k) sides[k] = k % 2 == 0 ? order[k] < order[k + 1] : order[k + 1] < order[k];
  return sides;
}

bool isValidStackOrder(const std::vector<int>& order) {
  const int n = static_cast<int>(order.size());
  std::vector<bool> seen(n, false);
  for (int level : order) {
    if (level < 0 || level >= n || seen[level]) return false;
    seen[level] = true;
  }
  // Folds k and k + 2, k + 4, ... lie at the same end of the stack: their level intervals must
  // nest or stay apart.
  for (int k = 0; k + 1 < n; ++k) {
    const int a = std::min(order[k], order[k + 1]), b = std::max(order[k], order[k + 1]);
    for (int m = k + 2; m + 1 < n; m += 2) {
      const int c = std::min(order[m], order[m + 1]), d = std::max(order[m], order[m + 1]);
      if ((a < c && c < b && b < d) || (c < a && a < d && d < b)) return false;
    }
  }
  return true;
}

namespace {

// Work allowed for the shuffles of one randomize, in interval comparisons: enough for a uniform
// pick up to about 15 segments, where valid orders grow rare among all permutations.
constexpr double kShuffleWork = 5e7;

// A random valid order reached from the zig-zag order (always valid) by swapping neighbouring
// levels where the swap keeps the order valid.
void randomWalkFromZigZag(std::vector<int>& order) {
  const int n = static_cast<int>(order.size());
  std::iota(order.begin(), order.end(), 0);
  if (n < 2) return;
  std::vector<int> levelSegment(n);
  std::iota(levelSegment.begin(), levelSegment.end(), 0);
  std::uniform_int_distribution<int> pickLevel(0, n - 2);
  for (int step = 0; step < 20 * n; ++step) {
    const int level = pickLevel(randomEngine());
    const int a = levelSegment[level], b = levelSegment[level + 1];
    std::swap(order[a], order[b]);
    if (isValidStackOrder(order))
      std::swap(levelSegment[level], levelSegment[level + 1]);
    else
      std::swap(order[a], order[b]);
  }
}

}  // namespace

bool ThickFold::randomize(int n) {
  if (n < 0 || n > kMaxSegments) {
    console().outf("thick fold: %d segments is out of range (0 to %d)\n", n, kMaxSegments);
    return false;
  }
  if (n != segmentCount()) {
    levelSegment.assign(n, 0);
    foldSide.assign(n > 0 ? n - 1 : 0, false);
    levelOffset.assign(n, 0.0);
    segLength.assign(n + 1, 0.0);
    layout = ThickFoldLayout{};
  }
  order.resize(n);
  std::iota(order.begin(), order.end(), 0);
  const double pairs = std::max(1.0, 0.25 * n * n);
  const long tries = std::max(100L, static_cast<long>(kShuffleWork / pairs));
  bool found = false;
  for (long attempt = 0; attempt < tries && !found; ++attempt) {
    std::shuffle(order.begin(), order.end(), randomEngine());
    found = isValidStackOrder(order);
  }
  if (!found) randomWalkFromZigZag(order);
  dirty = true;
  if (n < 1) return true;
  selStart = -1;
  selCount = 0;
  return solveLengths();
}

bool ThickFold::moveSelection(bool up) {
  const int n = segmentCount();
  const int s = selStart, c = selCount;
  if (c < 1 || s < 0 || s + c > n) return false;
  if (c > 1) console().out("Do not support moving more than one layers\n");
  const int first = up ? s + c : s - c;
  if (first < 0 || first + c > n) {
    console().out("no valid move can be found\n");
    return false;
  }
  const std::vector<int> before = order;
  std::vector<int> segmentAt(n);
  for (int k = 0; k < n; ++k) segmentAt[order[k]] = k;
  auto exchange = [&](int e) {
    for (int i = 0; i < c; ++i) std::swap(order[segmentAt[s + i]], order[segmentAt[e + i]]);
  };
  int moved = -1;
  for (int e = first; up ? e + c <= n : e >= 0; e += up ? 1 : -1) {
    exchange(e);
    if (isValidStackOrder(order)) {
      moved = e;
      break;
    }
    exchange(e);
  }
  if (moved < 0) {
    console().out("no valid move can be found\n");
    order = before;
    return false;
  }
  selStart = moved;
  dirty = true;
  if (solveLengths()) return true;
  // An order whose lengths cannot be solved is not kept: back to the block's old place.
  order = before;
  selStart = s;
  dirty = true;
  solveLengths();
  return false;
}

bool ThickFold::selectLevelAt(double y) {
  if (segmentCount() == 0 || !(thickness > 0) || !std::isfinite(y)) return selectLevel(-1);
  const double level = std::floor(y / thickness) + order[0];
  return selectLevel(level >= 0 && level < segmentCount() ? static_cast<int>(level) : -1);
}

bool ThickFold::selectLevel(int level) {
  const bool inside = level >= 0 && level < segmentCount();
  selStart = inside ? level : -1;
  selCount = inside ? 1 : 0;
  return inside;
}

}  // namespace corvane
