#pragma once
// Mountain or valley: the one rule that cut files, FOLD files and the view share. As in the FOLD
// exchange format, a positive fold angle is a valley seen from the pattern's top side (the side the
// flat pattern shows, +z of the layout), a negative one a mountain.

namespace corvane {

enum class FoldSense { Flat, Mountain, Valley };

// The sense of a fold of `angle` (radians, or degrees: only the sign counts); exactly 0 is flat.
inline FoldSense foldSense(double angle) {
  if (angle > 0) return FoldSense::Valley;
  if (angle < 0) return FoldSense::Mountain;
  return FoldSense::Flat;
}

}  // namespace corvane
