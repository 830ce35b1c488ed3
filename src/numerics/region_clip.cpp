#include "numerics/region_clip.h"

#include <algorithm>

#include "numerics/polyline_ops.h"
#include "numerics/vector_ops.h"

namespace corvane {

namespace {

// The places (0 < t < 1) where segment a-b crosses a side of one of the loops, sorted.
std::vector<double> crossings(const Vec2& a, const Vec2& b, const std::vector<Polyline>& loops) {
  std::vector<double> ts;
  const Vec2 d = b - a;
  for (const Polyline& loop : loops) {
    const size_t n = loop.size();
    for (size_t i = 0; i < n && n >= 2; ++i) {
      const Vec2& c = loop[i];
      const Vec2 e = loop[(i + 1) % n] - c;
      const double denominator = cross2d(d, e);
      if (denominator == 0) continue;  // parallel: the midpoint test decides
      const double t = cross2d(c - a, e) / denominator;
      const double u = cross2d(c - a, d) / denominator;
      if (t > 0 && t < 1 && u >= 0 && u <= 1) ts.push_back(t);
    }
  }
  std::sort(ts.begin(), ts.end());
  return ts;
}

}  // namespace

std::vector<ClippedPiece> strokePartsInRegion(const Polyline& stroke, bool closed, const std::vector<Polyline>& loops,
                                              double reso) {
  const double snapping = std::max(reso, 1e-6) / 2;
  if (strokeStaysInRegion(stroke, closed, loops, snapping)) return {{stroke, false, false}};
  if (closed) return {};
  std::vector<ClippedPiece> pieces = clipStrokeToRegion(stroke, loops);
  std::erase_if(pieces, [snapping](const ClippedPiece& piece) {
    return (piece.startCut || piece.endCut) && polylineLength(piece.points, false) < snapping;
  });
  return pieces;
}

std::vector<ClippedPiece> clipStrokeToRegion(const Polyline& stroke, const std::vector<Polyline>& loops) {
  std::vector<ClippedPiece> pieces;
  if (stroke.empty() || loops.empty()) return pieces;
  if (stroke.size() == 1) {
    if (insideRegion(loops, stroke[0])) pieces.push_back({stroke, false, false});
    return pieces;
  }
  // The stroke is cut at every crossing; each part whose middle lies in the region joins the part
  // before it when that one was inside too.
  bool inside = false;
  for (size_t i = 0; i + 1 < stroke.size(); ++i) {
    const Vec2 a = stroke[i], b = stroke[i + 1];
    std::vector<double> ts = crossings(a, b, loops);
    ts.insert(ts.begin(), 0.0);
    ts.push_back(1.0);
    for (size_t k = 0; k + 1 < ts.size(); ++k) {
      if (ts[k + 1] <= ts[k]) continue;  // the stroke passes through a loop's corner
      const Vec2 from = k == 0 ? a : Vec2(a + ts[k] * (b - a));
      const Vec2 to = k + 2 == ts.size() ? b : Vec2(a + ts[k + 1] * (b - a));
      if (!insideRegion(loops, (from + to) / 2)) {
        inside = false;
        continue;
      }
      if (!inside) pieces.push_back({{from}, i > 0 || k > 0, false});
      pieces.back().points.push_back(to);
      inside = true;
    }
  }
  for (ClippedPiece& piece : pieces) piece.endCut = piece.points.back() != stroke.back();
  return pieces;
}

}  // namespace corvane
