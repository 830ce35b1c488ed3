#pragma once
// A thick fold: a strip of material of thickness t and length L folded flat back and forth into a
// stack of n straight segments joined by n - 1 hairpin folds. Segments are numbered 0 .. n - 1
// along the strip, stack levels 0 .. n - 1 from the bottom; fold k joins segments k and k + 1 and
// lies at the right end of the stack for even k, at the left end for odd k. The model keeps the
// stacking order valid (folds at the same end nest or stay apart, never cross), moves a selected
// layer up or down, and solves the straight length of every level so that the folds, which wrap
// around the layers they enclose, use up exactly L.
//
//   level 2   ========\        segments 0, 1, 2 in order (0, 1, 2): fold 0 on the right,
//   level 1   /=======/         fold 1 on the left
//   level 0   \========

#include <vector>

#include "numerics/types.h"

namespace corvane {

// Start and end arc length of a piece of one face of the strip.
struct ArcInterval {
  double start = 0;
  double end = 0;
};

// What a drawing of the thick fold needs: the straight part of every segment and the bend of every
// fold on both faces of the strip (face A at height t above face B in a segment's own frame), and
// the cross-section path as two frames per fold. Frame j is the model frame translated to
// rodPoints[j] and turned by hingeAngles[j] degrees; fold k is drawn in frame 2k and segment k + 1
// in frame 2k + 1 (segment 0 in the model frame), each at x = its arc lengths.
struct ThickFoldLayout {
  std::vector<ArcInterval> surfaceA, surfaceB;  // per segment
  std::vector<ArcInterval> arcA, arcB;          // per fold
  std::vector<Vec2> hingePoints;                // 2 per fold: where the path turns a quarter
  std::vector<double> hingeAngles;              // 2 per fold, degrees
  std::vector<Vec2> rodPoints;                  // 2 per fold: the origin of each frame
};

// fold k's side: order[k] < order[k + 1] for even k, order[k + 1] < order[k] for odd k.
std::vector<bool> thickFoldSides(const std::vector<int>& order);

// Whether `order` (the stack level of each segment, a permutation of 0 .. n - 1) can be folded:
// no two folds at the same end of the stack span interleaving level intervals. False also when
// `order` is no permutation.
bool isValidStackOrder(const std::vector<int>& order);

class ThickFold {
 public:
  // Segments that randomize accepts: the validity test and the solve grow with n squared.
  static constexpr int kMaxSegments = 200;

  // A new random valid order of n segments (n in 0 .. kMaxSegments), the selection cleared and
  // the lengths solved. Draws from the program's random generator; a uniform choice among the
  // valid orders as long as one is found within a bounded number of shuffles (small n), otherwise
  // a random walk of valid level swaps from the zig-zag order. False with a message when n is out
  // of range (nothing changes) or the solve fails.
  bool randomize(int n);

  // Moves the selected block of levels past the nearest block above (up) or below it that gives
  // a valid order, and solves the lengths. False, with "no valid move can be found\n", when no
  // such block exists; false without a message when nothing (or nothing inside the stack) is
  // selected. A block of more than one level prints "Do not support moving more than one
  // layers\n" and still moves. When the new order cannot be solved (with the solve's message) the
  // move is undone and the old order solved again.
  bool moveSelection(bool up);

  // Level offsets (when the order changed), segment lengths, face layout and cross-section path
  // from the current order, thickness and length. When some segment would be negative, prints
  // "no solution: length=<L>, thickness=<t>\n", sets every length to L / n, keeps the previous
  // layout and returns false.
  bool solveLengths();

  // Selects the level under a point at height y of the cross-section (count 1), or clears the
  // selection when y is outside the stack. Returns whether a level is selected.
  bool selectLevelAt(double y);

  // Selects stack level `level` alone; false, with the selection cleared, when the stack has no
  // such level.
  bool selectLevel(int level);

  int segmentCount() const { return static_cast<int>(order.size()); }
  bool hasSelection() const { return selStart >= 0 && selCount > 0; }

  double thickness = 0.001;       // t, copied from the parameter "Thickness" before each command
  double length = 8.0;            // L, from "Length"
  std::vector<int> order;         // per segment: its level
  std::vector<int> levelSegment;  // per level: its segment (rebuilt by every solve)
  int selStart = -1;              // first selected level, -1 for none
  int selCount = 0;
  bool dirty = true;                // the order changed since the level offsets were computed
  std::vector<bool> foldSide;       // per fold
  std::vector<double> levelOffset;  // per level: extra length the folds add there, in thicknesses
  int foldCount = 0;                // 2 (n - 1) + sum of |order[k + 1] - order[k]|
  double offsetSum = 0;
  std::vector<double> segLength;  // per level, n + 1 entries (entry n repeats entry 0)
  ThickFoldLayout layout;

 private:
  bool solveLevelOffsets();
  void layOutFaces();
  void traceCrossSection();
};

}  // namespace corvane
