#include "cutfiles/cut_marks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "numerics/console.h"
#include "numerics/polyline_ops.h"
#include "numerics/segment_geometry.h"
#include "sewing/seam_arcs.h"

namespace corvane {

namespace {

// Points closer than this to a loop lie on it: far below a drawn or read coordinate's rounding.
double onLoopTolerance(const Polyline& loop) { return 1e-9 * std::max(1.0, polylineExtent(loop)); }

// The index of the point of `loop` at `p`, or -1.
int pointIndex(const Polyline& loop, const Vec2& p) {
  const double tolerance = onLoopTolerance(loop);
  for (size_t i = 0; i < loop.size(); ++i)
    if ((loop[i] - p).norm() <= tolerance) return static_cast<int>(i);
  return -1;
}

bool ringNeighbours(int a, int b, int n) { return (a - b + n) % n == 1 || (b - a + n) % n == 1; }

// The right-hand normal of the segment a-b: outwards for a counter-clockwise outline.
Vec2 rightNormal(const Vec2& a, const Vec2& b) {
  const Vec2 d = b - a;
  const double length = d.norm();
  return length > 0 ? Vec2(d.y() / length, -d.x() / length) : Vec2::Zero();
}

double squaredDistanceTo(const Polyline& line, bool closed, const Vec2& p) {
  double best = std::numeric_limits<double>::infinity();
  const size_t n = line.size();
  if (n == 1) return (line[0] - p).squaredNorm();
  for (size_t i = 0; i + 1 < n || (closed && i < n); ++i)
    best = std::min(best, closestPointOnSegment(p, line[i], line[(i + 1) % n]).squaredDistance);
  return best;
}

}  // namespace

Polyline sewingArcEnds(const std::vector<Polyline>& arcs, const Polyline& outline) {
  const int n = static_cast<int>(outline.size());
  struct Pair {
    int arc, a, b;
  };
  std::vector<Pair> pairs;
  Polyline ends;
  for (size_t k = 0; k < arcs.size(); ++k) {
    const Polyline& arc = arcs[k];
    if (arc.empty()) continue;
    const int a = arc.size() == 2 ? pointIndex(outline, arc[0]) : -1;
    const int b = arc.size() == 2 ? pointIndex(outline, arc[1]) : -1;
    if (a >= 0 && b >= 0) {
      pairs.push_back({static_cast<int>(k), a, b});
      continue;
    }
    ends.push_back(arc.front());
    if (arc.size() > 1) ends.push_back(arc.back());
  }
  // Two pairs are neighbours in a run when both their ends are neighbouring outline points.
  std::vector<int> neighbours(pairs.size(), 0);
  for (size_t i = 0; i < pairs.size(); ++i)
    for (size_t j = i + 1; j < pairs.size(); ++j) {
      const bool along = ringNeighbours(pairs[i].a, pairs[j].a, n) && ringNeighbours(pairs[i].b, pairs[j].b, n);
      const bool across = ringNeighbours(pairs[i].a, pairs[j].b, n) && ringNeighbours(pairs[i].b, pairs[j].a, n);
      if (along || across) ++neighbours[i], ++neighbours[j];
    }
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (neighbours[i] >= 2) continue;
    const Polyline& arc = arcs[static_cast<size_t>(pairs[i].arc)];
    ends.push_back(arc[0]);
    ends.push_back(arc[1]);
  }
  return ends;
}

Polyline seamEnds(const SewingState& sewing) {
  Polyline ends;
  const int n = static_cast<int>(sewing.boundary.size());
  for (const Seam& seam : sewing.seams) {
    if (!seamOnBorder(seam, n)) continue;
    for (int at : {seam.startA, seam.endA, seam.startB, seam.endB}) ends.push_back(sewing.boundary[at]);
  }
  return ends;
}

Polyline distinctPoints(const Polyline& points, double spacing) {
  Polyline kept;
  for (const Vec2& p : points)
    if (std::none_of(kept.begin(), kept.end(), [&](const Vec2& q) { return (p - q).norm() < spacing; }))
      kept.push_back(p);
  return kept;
}

std::vector<Polyline> notchMarks(const Vec2& at, const std::vector<Polyline>& loops, double allowance) {
  for (size_t k = 0; k < loops.size(); ++k) {
    const Polyline& loop = loops[k];
    const size_t n = loop.size();
    const double tolerance = onLoopTolerance(loop);
    for (size_t i = 0; i < n; ++i) {
      const Vec2& a = loop[i];
      const Vec2& b = loop[(i + 1) % n];
      const SegmentClosestPoint closest = closestPointOnSegment(at, a, b);
      if (closest.squaredDistance > tolerance * tolerance) continue;
      // At a corner the notch takes the direction between both segments' normals.
      Vec2 normal = rightNormal(a, b);
      if ((at - a).norm() <= tolerance) normal += rightNormal(loop[(i + n - 1) % n], a);
      if ((at - b).norm() <= tolerance) normal += rightNormal(b, loop[(i + 2) % n]);
      if (normal.norm() == 0) continue;
      normal.normalize();
      if (k > 0) normal = -normal;  // a hole's cut side lies inside it
      if (allowance > 0) return {{at, at + allowance * normal}};
      return {{at, at - kNotchLength * normal}};
    }
  }
  const double half = kNotchLength / 2;
  return {{at - Vec2(half, 0), at + Vec2(half, 0)}, {at - Vec2(0, half), at + Vec2(0, half)}};
}

CutLabel foldAngleLabel(const Polyline& fold, bool closed, double degrees, int patch) {
  // The point half-way along the line, and the normal of the segment it lies on.
  const double half = polylineLength(fold, closed) / 2;
  const size_t n = fold.size();
  Vec2 middle = fold.front(), normal(0, 1);
  double walked = 0;
  for (size_t i = 0; i + 1 < n || (closed && i < n); ++i) {
    const Vec2& a = fold[i];
    const Vec2& b = fold[(i + 1) % n];
    const double length = (b - a).norm();
    if (length == 0) continue;
    normal = -rightNormal(a, b);
    middle = b;
    if (walked + length >= half) {
      middle = a + (half - walked) / length * (b - a);
      break;
    }
    walked += length;
  }
  // Above a level line, right of an upright one: the text runs to the right from its start.
  if (std::abs(normal.y()) >= std::abs(normal.x()) ? normal.y() < 0 : normal.x() < 0) normal = -normal;
  CutLabel label;
  label.at = middle + 1.5 * normal;
  label.height = kAngleLabelHeight;
  label.text = formatString("%g\u00b0", std::round(degrees * 10) / 10);
  label.patch = patch;
  return label;
}

CutLabel patchLabel(const std::vector<Polyline>& loops, const std::vector<Polyline>& avoid, const std::string& text,
                    int patch) {
  Vec2 low = Vec2::Constant(std::numeric_limits<double>::infinity()), high = -low;
  for (const Vec2& p : loops.front()) low = low.cwiseMin(p), high = high.cwiseMax(p);
  // The label's place: the grid point inside the patch farthest from its lines.
  constexpr int kSteps = 24;
  Vec2 best = (low + high) / 2;
  double clearance = -1;
  for (int i = 1; i < kSteps; ++i)
    for (int j = 1; j < kSteps; ++j) {
      const Vec2 p(low.x() + (high.x() - low.x()) * i / kSteps, low.y() + (high.y() - low.y()) * j / kSteps);
      if (!insideRegion(loops, p)) continue;
      double distance = std::numeric_limits<double>::infinity();
      for (size_t k = 0; k < avoid.size(); ++k)
        distance = std::min(distance, squaredDistanceTo(avoid[k], k < loops.size(), p));
      distance = std::sqrt(distance);
      if (distance > clearance) clearance = distance, best = p;
    }
  // About 0.6 of the height per letter: the text's half width stays within the clearance.
  const double letters = std::max<size_t>(1, text.size());
  double height = std::min({kLabelHeight, clearance, clearance / (0.3 * letters)});
  CutLabel label;
  label.at = best;
  label.height = std::max(1.5, height);
  label.centred = true;
  label.text = text;
  label.patch = patch;
  return label;
}

}  // namespace corvane
