#pragma once
// What the user draws in the view, in view pixels (origin top-left, y downwards): a polyline with
// the left-hand unit normal of the stroke at every point. Built freehand (a point whenever the
// pointer has moved far enough, gaps filled, the end snapped shut when it returns to the start)
// or click by click (a rubber-band last segment fixed at each click). The drawing modes own one
// while it is drawn and hand its points, normals and closed flag to the design operations.

#include <Eigen/Core>
#include <vector>

namespace corvane {

using ScreenPoint = Eigen::Vector2f;

struct ScreenStroke {
  // A stroke of the one point (x, y) with normal (1, 0), drawn `halfWidth` pixels to each side
  // (0: a thin line), in the default colour.
  ScreenStroke(float x, float y, float halfWidth);

  std::vector<ScreenPoint> points;
  std::vector<ScreenPoint> normals;                // one per point; (0, 0) where the direction is degenerate
  Eigen::Vector4f colour{0.0f, 1.0f, 0.0f, 0.5f};  // r, g, b, a; the creating handler may change it
  float halfWidth = 0.0f;
  float startX = 0.0f, startY = 0.0f;  // the first point
  bool closed = false;
  bool appendNext = true;  // the next rubber-band move appends a vertex instead of moving the last
};

// Freehand drawing: adds (x, y) when it lies more than minDist pixels from the last point, filling
// a gap longer than 1.5 minDist with evenly spaced points so that no two consecutive points are
// farther apart. After at least 4 points, a position within minDist / 2 of the start closes the
// stroke on its first point. A closed stroke ignores further adds. minDist 0 adds every position
// that differs from the last point and fills no gaps.
void addFreehandPoint(ScreenStroke& stroke, float x, float y, float minDist);

// Click-by-click drawing: moves the rubber-band end to (x, y), appending it as a new vertex right
// after creation or a fixVertex, otherwise moving the last vertex.
void moveRubberBand(ScreenStroke& stroke, float x, float y);

// Fixes the rubber-band end as a vertex so the next move starts a new segment. Does nothing when
// sampleDist < 0.001 or the stroke has fewer than 2 points.
void fixVertex(ScreenStroke& stroke, float sampleDist);

// Ends click-by-click drawing: the stroke becomes a thin line. Does nothing when
// sampleDist < 0.001 or the stroke is empty.
void endPolyline(ScreenStroke& stroke, float sampleDist);

// Two passes of replacing every point by the mean of itself and its two neighbours; a closed
// stroke's neighbours are cyclic, an open stroke keeps its end points. Normals stay as they are.
void smoothStroke(ScreenStroke& stroke);

}  // namespace corvane
