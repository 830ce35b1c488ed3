#pragma once
// Constrained Delaunay triangulation of a patch's planar graph with a maximum triangle area.
// Input points keep their order and markers; the triangulation may insert points in the interior
// but never on an input segment; holes are given by seed points; the region outside the outer
// segments is removed (no convex hull); there is no minimum-angle constraint.
// Stateful: reset, add the input, compute, then read the result.

#include <memory>

#include "mesh/triangulation_result.h"

namespace corvane {

class Triangulator {
 public:
  Triangulator();
  ~Triangulator();
  Triangulator(const Triangulator&) = delete;
  Triangulator& operator=(const Triangulator&) = delete;

  void reset();
  // Returns the index of the new point.
  int addPoint(const Vec2& point, int marker);
  void addSegment(int first, int second, int marker);
  void addHole(const Vec2& seed);
  // Largest triangle area; not positive means no bound.
  void setMaxArea(double area) { maxArea_ = area; }

  // Triangulates the input. Returns false (nothing is printed) when the triangulation fails or
  // yields no triangle, or when the area bound would ask for more than kMostTriangles (see
  // estimatedTriangles); the result is then empty.
  bool compute();
  // About how many triangles the last compute's area bound asked for: 0 before the estimate was
  // made. Above kMostTriangles compute refused to refine.
  double estimatedTriangles() const { return estimatedTriangles_; }
  const TriangulationResult& result() const { return result_; }

 private:
  std::vector<Vec2> points_;
  std::vector<int> pointMarkers_;
  std::vector<std::array<int, 2>> segments_;
  std::vector<int> segmentMarkers_;
  std::vector<Vec2> holes_;
  double maxArea_ = 0;
  double estimatedTriangles_ = 0;
  TriangulationResult result_;
};

// The bound a triangulation at resolution `reso` works to: 0.7 reso^2, in single precision.
double triangleAreaBound(double reso);

// The most triangles a patch may be meshed into: far beyond any design (a million triangles fold in
// about a minute), well before memory runs out.
constexpr double kMostTriangles = 5e6;

}  // namespace corvane
