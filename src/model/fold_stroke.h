#pragma once
// One sketched fold line. Its index in the patch's fold list is its fold id everywhere.

#include "numerics/types.h"

namespace corvane {

struct FoldStroke {
  bool closed = false;  // last point connects back to the first, which is not repeated
  double angle = 0;     // radians, normally in [-pi, pi]
  double width = 0;     // width factor, normally in [0, 1]
  Polyline points;
  std::vector<Vec2> normals;  // one unit normal per point
};

// One unit normal per point, perpendicular to the stroke's direction there (central difference
// inside, one-sided at the ends); (0, 0) where that direction is shorter than 1e-8.
void updateFoldNormals(FoldStroke& stroke);

// Splits every segment of the stroke longer than `reso` (resamplePolyline) and renews its normals.
// A closed stroke's closing side is resampled separately, before its ends become graph nodes:
// resampleClosingSegment.
void resampleStrokePoints(double reso, FoldStroke& stroke);

// As a sketch file is read: inserts evenly spaced points so that no segment is much longer than `reso`: a segment of
// length L gets floor(L / reso) - 1 interior points; a closed stroke's closing segment too.
// Nothing happens when `reso` is not positive. False, changing nothing, when that would make more
// than kMostResampledPoints points.
bool resampleFoldStroke(FoldStroke& stroke, double reso);

}  // namespace corvane
