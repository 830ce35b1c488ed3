/*
 * Turns pointer positions into a polyline with one normal per point, by freehand sampling or by a
 * rubber band fixed click by click. A new segment gives its normal to both its ends, and where two
 * segments meet their normals are summed and rescaled. The closed flag ends freehand input and
 * makes smoothing cyclic, while appendNext carries the click from fixVertex to the next move.
 */
#include "view/screen_stroke.h"

#include <algorithm>
#include <cmath>

#include "numerics/outline_spacing.h"

namespace corvane {

namespace {

// Far more than a pointer jump across any screen needs; guards against bogus positions.
constexpr double kMaxGapPoints = 1 << 20;

ScreenPoint normalizedOrZero(const ScreenPoint& v) {
  const float length = v.norm();
  return length > 1e-6f ? ScreenPoint(v / length) : ScreenPoint::Zero();
}

// The left-hand normal of the segment a -> b; (0, 1) for a point segment.
ScreenPoint leftNormal(const ScreenPoint& a, const ScreenPoint& b) {
  if (a == b) return ScreenPoint(0.0f, 1.0f);
  return normalizedOrZero(ScreenPoint(-(b.y() - a.y()), b.x() - a.x()));
}

// A stroke of one point still has the placeholder normal from its constructor, which must be
// replaced, not averaged in.
void blendIntoLastNormal(ScreenStroke& stroke, const ScreenPoint& normal) {
  ScreenPoint& last = stroke.normals.back();
  last = stroke.points.size() < 2 ? normal : normalizedOrZero(last + normal);
}

// A closing point shares its normal with the first point, which it coincides with.
void appendPoint(ScreenStroke& stroke, const ScreenPoint& point, ScreenPoint normal) {
  stroke.points.push_back(point);
  if (stroke.closed) {
    normal = normalizedOrZero(normal + stroke.normals.front());
    stroke.normals.front() = normal;
  }
  stroke.normals.push_back(normal);
}

}  // namespace

ScreenStroke::ScreenStroke(float x, float y, float halfWidth)
    : points{ScreenPoint(x, y)}, normals{ScreenPoint(1.0f, 0.0f)}, halfWidth(halfWidth), startX(x), startY(y) {}

void addFreehandPoint(ScreenStroke& stroke, float x, float y, float minDist) {
  if (stroke.closed || stroke.points.empty()) return;
  const float d = minDist * minDist;
  // Distances are compared squared, so f is (1.5 minDist)^2. With minDist 4, a jump of 20 has e =
  // 400 and f = 36: floor(3.33) = 3 points go in and leave four steps of 5 pixels.
  const float f = 2.25f * d;
  ScreenPoint p(x, y);
  const ScreenPoint last = stroke.points.back();
  if (stroke.points.size() >= 4 && (p - stroke.points.front()).squaredNorm() < d / 4) {
    stroke.closed = true;
    p = stroke.points.front();
  }
  if (!movedFarEnough(last, p, minDist)) return;
  const ScreenPoint n = leftNormal(last, p);
  const float e = (p - last).squaredNorm();
  blendIntoLastNormal(stroke, n);
  if (e >= f) {
    const double gap = f > 0 ? std::floor(std::sqrt(double(e) / f)) : 0.0;
    // Capped while still a double, since converting a value too large for int is undefined.
    const int m = static_cast<int>(std::min(gap, kMaxGapPoints));
    for (int k = 1; k <= m; ++k) {
      stroke.points.push_back((float(k) * p + float(m + 1 - k) * last) / float(m + 1));
      stroke.normals.push_back(n);
    }
  }
  appendPoint(stroke, p, n);
}

void moveRubberBand(ScreenStroke& stroke, float x, float y) {
  // The anchor is the vertex before the moving end: the last point while that end is yet to be
  // appended, else the one before it.
  const int a = static_cast<int>(stroke.points.size()) - (stroke.appendNext ? 1 : 2);
  if (a < 0) return;
  const ScreenPoint p(x, y);
  const ScreenPoint n = leftNormal(stroke.points[a], p);
  // Rebuilt from the points on each move, so earlier positions of the moving end leave no trace in
  // the anchor's normal.
  stroke.normals[a] = a == 0 ? n : normalizedOrZero(n + leftNormal(stroke.points[a - 1], stroke.points[a]));
  if (stroke.appendNext) {
    stroke.points.push_back(p);
    stroke.normals.push_back(n);
    stroke.appendNext = false;
  } else {
    stroke.points.back() = p;
    stroke.normals.back() = n;
  }
}

void fixVertex(ScreenStroke& stroke, float sampleDist) {
  const std::size_t count = stroke.points.size();
  if (sampleDist < 0.001f || count < 2) return;
  if (count >= 3) stroke.normals[count - 2] = normalizedOrZero(stroke.normals[count - 2] + stroke.normals[count - 1]);
  stroke.appendNext = true;
}

void endPolyline(ScreenStroke& stroke, float sampleDist) {
  if (sampleDist < 0.001f || stroke.points.empty()) return;
  stroke.halfWidth = 0.0f;
}

void smoothStroke(ScreenStroke& stroke) {
  const std::size_t count = stroke.points.size();
  for (int pass = 0; pass < 2; ++pass) {
    // The means read this copy, so a point already smoothed in this pass does not pull on its
    // neighbour.
    const std::vector<ScreenPoint> before = stroke.points;
    for (std::size_t i = 0; i < count; ++i) {
      if (!stroke.closed && (i == 0 || i + 1 == count)) continue;
      const ScreenPoint& previous = before[(i + count - 1) % count];
      const ScreenPoint& next = before[(i + 1) % count];
      stroke.points[i] = (previous + before[i] + next) / 3.0f;
    }
  }
}

}  // namespace corvane
