// The one translation unit that includes CGAL (it is expensive to compile).
#include "meshing/triangulator.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_vertex_base_2.h>
#include <CGAL/Delaunay_mesher_no_edge_refinement_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <new>
#include <vector>

#include "numerics/point_hash.h"

namespace corvane {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
struct VertexInfo {
  int index = -1;  // input point index; -1 for points the triangulation inserted
};
using VertexBase =
    CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, Kernel, CGAL::Delaunay_mesh_vertex_base_2<Kernel>>;
using FaceBase = CGAL::Delaunay_mesh_face_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;
using CgalPoint = Kernel::Point_2;

double faceArea(const Cdt::Face_handle& face) {
  const CgalPoint& a = face->vertex(0)->point();
  const CgalPoint& b = face->vertex(1)->point();
  const CgalPoint& c = face->vertex(2)->point();
  return 0.5 * std::abs((b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x()));
}

// Only the area counts: a face is bad when it is larger than the bound. Quality orders the
// refinement queue: the smaller, the sooner, so the largest faces are split first.
class AreaCriteria {
 public:
  using Face_handle = Cdt::Face_handle;
  using Quality = double;

  explicit AreaCriteria(double maxArea) : maxArea_(maxArea) {}

  class Is_bad {
   public:
    explicit Is_bad(double maxArea) : maxArea_(maxArea) {}
    CGAL::Mesh_2::Face_badness operator()(Quality q) const { return q < 1 ? CGAL::Mesh_2::BAD : CGAL::Mesh_2::NOT_BAD; }
    CGAL::Mesh_2::Face_badness operator()(const Face_handle& face, Quality& q) const {
      const double area = faceArea(face);
      q = area > 0 ? maxArea_ / area : 2.0;
      return operator()(q);
    }

   private:
    double maxArea_;
  };

  Is_bad is_bad_object() const { return Is_bad(maxArea_); }

 private:
  double maxArea_;
};

using Mesher = CGAL::Delaunay_mesher_no_edge_refinement_2<Cdt, AreaCriteria>;

void markDomain(Cdt& cdt, const std::vector<CgalPoint>& holeSeeds) {
  // Faces reachable from a hole seed or from outside without crossing a segment are not meshed.
  Mesher::mark_facets(cdt, holeSeeds.begin(), holeSeeds.end(), false);
}

std::vector<Cdt::Face_handle> facesOverBound(const Cdt& cdt, double maxArea) {
  std::vector<Cdt::Face_handle> faces;
  for (auto face = cdt.finite_faces_begin(); face != cdt.finite_faces_end(); ++face)
    if (face->is_in_domain() && faceArea(face) > maxArea) faces.push_back(face);
  return faces;
}

// Points of the triangulation that lie on the open segment from a to b, ordered from a.
std::vector<Cdt::Vertex_handle> verticesOnSegment(const Cdt& cdt, Cdt::Vertex_handle a, Cdt::Vertex_handle b) {
  std::vector<std::pair<double, Cdt::Vertex_handle>> found;
  const Kernel::Segment_2 segment(a->point(), b->point());
  const Kernel::Vector_2 direction = b->point() - a->point();
  for (Cdt::Vertex_handle v : cdt.finite_vertex_handles()) {
    if (v == a || v == b || !segment.has_on(v->point())) continue;
    found.push_back({(v->point() - a->point()) * direction, v});
  }
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<Cdt::Vertex_handle> ordered;
  for (const auto& entry : found) ordered.push_back(entry.second);
  return ordered;
}

// Points that differ from an earlier input point only by rounding (two fold strokes resampled
// through the same crossing, say) take that point's exact coordinates, so they become one vertex
// instead of leaving a sliver triangle of zero area.
std::vector<Vec2> snapNearDuplicates(const std::vector<Vec2>& points) {
  std::vector<Vec2> snapped = points;
  if (points.empty()) return snapped;
  Vec2 low = points[0], high = points[0];
  for (const Vec2& p : points) {
    low = low.cwiseMin(p);
    high = high.cwiseMax(p);
  }
  const double tolerance = 1e-9 * std::max(1.0, (high - low).norm());
  PointHash hash(tolerance);
  std::vector<int> candidates;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec3 p(points[i].x(), points[i].y(), 0);
    candidates.clear();
    hash.candidates(p, candidates);
    int earlier = -1;
    for (int c : candidates)
      if ((points[c] - points[i]).norm() <= tolerance && (earlier < 0 || c < earlier)) earlier = c;
    if (earlier >= 0) {
      snapped[i] = points[earlier];
      continue;
    }
    hash.insert(p, static_cast<int>(i));
  }
  return snapped;
}

}  // namespace

double triangleAreaBound(double reso) {
  const float r = static_cast<float>(reso);
  const float bound = 0.7f * r * r;
  // A resolution so fine that its bound underflows still bounds the area (and is refused as such).
  if (reso > 0 && !(bound > 0)) return static_cast<double>(std::numeric_limits<float>::denorm_min());
  return static_cast<double>(bound);
}

Triangulator::Triangulator() = default;
Triangulator::~Triangulator() = default;

void Triangulator::reset() {
  points_.clear();
  pointMarkers_.clear();
  segments_.clear();
  segmentMarkers_.clear();
  holes_.clear();
  maxArea_ = 0;
  result_ = TriangulationResult();
}

int Triangulator::addPoint(const Vec2& point, int marker) {
  points_.push_back(point);
  pointMarkers_.push_back(marker);
  return static_cast<int>(points_.size()) - 1;
}

void Triangulator::addSegment(int first, int second, int marker) {
  segments_.push_back({first, second});
  segmentMarkers_.push_back(marker);
}

void Triangulator::addHole(const Vec2& seed) { holes_.push_back(seed); }

bool Triangulator::compute() {
  result_ = TriangulationResult();
  estimatedTriangles_ = 0;
  try {
    Cdt cdt;
    std::vector<Cdt::Vertex_handle> inputVertices(points_.size());
    const std::vector<Vec2> snapped = snapNearDuplicates(points_);
    // Points and segments go in in an order of their own, not the caller's: the refinement then
    // meshes one outline alike however it was put together (drawn, or read back from a file).
    std::vector<int> order(points_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    auto before = [&snapped](int a, int b) {
      if (snapped[a].x() != snapped[b].x()) return snapped[a].x() < snapped[b].x();
      if (snapped[a].y() != snapped[b].y()) return snapped[a].y() < snapped[b].y();
      return a < b;
    };
    std::sort(order.begin(), order.end(), before);
    std::vector<int> rank(points_.size());
    for (size_t k = 0; k < order.size(); ++k) rank[order[k]] = static_cast<int>(k);
    // Inserted along a space-filling curve, each from the last one's face: about constant work per
    // point. In sorted order a dense outline costs flips without end (a front of slivers).
    std::vector<CgalPoint> cgalPoints;
    cgalPoints.reserve(snapped.size());
    for (const Vec2& p : snapped) cgalPoints.emplace_back(p.x(), p.y());
    std::vector<std::size_t> insertion(order.begin(), order.end());
    using SortTraits = CGAL::Spatial_sort_traits_adapter_2<Kernel, decltype(CGAL::make_property_map(cgalPoints))>;
    CGAL::spatial_sort(insertion.begin(), insertion.end(), SortTraits(CGAL::make_property_map(cgalPoints)));
    Cdt::Face_handle hint;
    for (const std::size_t at : insertion) {
      const int i = static_cast<int>(at);
      inputVertices[i] = cdt.insert(cgalPoints[i], hint);
      hint = inputVertices[i]->face();
      // Equal points share a vertex, which keeps the lowest index.
      int& index = inputVertices[i]->info().index;
      if (index < 0 || i < index) index = i;
    }
    std::vector<std::array<int, 2>> constraints;
    for (const auto& segment : segments_) {
      if (segment[0] < 0 || segment[1] < 0 || segment[0] >= static_cast<int>(points_.size()) ||
          segment[1] >= static_cast<int>(points_.size()))
        return false;
      constraints.push_back(
          {std::min(rank[segment[0]], rank[segment[1]]), std::max(rank[segment[0]], rank[segment[1]])});
    }
    std::sort(constraints.begin(), constraints.end());
    for (const auto& [first, second] : constraints) {
      const auto a = inputVertices[order[first]], b = inputVertices[order[second]];
      if (a != b) cdt.insert_constraint(a, b);
    }
    if (cdt.dimension() < 2) return false;

    std::vector<CgalPoint> seeds;
    for (const Vec2& hole : holes_) seeds.emplace_back(hole.x(), hole.y());

    if (maxArea_ > 0) {
      // Refined faces average about half the bound; refuse before refining what would not fit.
      markDomain(cdt, seeds);
      double area = 0;
      for (auto face = cdt.finite_faces_begin(); face != cdt.finite_faces_end(); ++face)
        if (face->is_in_domain()) area += faceArea(face);
      estimatedTriangles_ = 2 * area / maxArea_;
      if (!(estimatedTriangles_ <= kMostTriangles)) {
        result_ = TriangulationResult();
        return false;
      }
      // The mesher never splits a segment, so it leaves faces whose circumcentre would encroach
      // on one; those get their centroid inserted until every face meets the bound.
      for (int round = 0; round < 64; ++round) {
        Mesher mesher(cdt, AreaCriteria(maxArea_));
        mesher.set_seeds(seeds.begin(), seeds.end(), false);
        mesher.refine_mesh();
        markDomain(cdt, seeds);
        const auto large = facesOverBound(cdt, maxArea_);
        if (large.empty()) break;
        std::vector<CgalPoint> centroids;
        for (const auto& face : large)
          centroids.push_back(
              CGAL::centroid(face->vertex(0)->point(), face->vertex(1)->point(), face->vertex(2)->point()));
        for (const auto& centroid : centroids) cdt.insert(centroid);
      }
    } else {
      markDomain(cdt, seeds);
    }

    // Input points first in input order, then inserted ones.
    result_.points = points_;
    result_.pointMarkers = pointMarkers_;
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
      if (v->info().index >= 0) continue;
      v->info().index = static_cast<int>(result_.points.size());
      result_.points.emplace_back(v->point().x(), v->point().y());
      result_.pointMarkers.push_back(0);
    }
    for (auto face = cdt.finite_faces_begin(); face != cdt.finite_faces_end(); ++face) {
      if (!face->is_in_domain()) continue;
      result_.triangles.push_back(
          {face->vertex(0)->info().index, face->vertex(1)->info().index, face->vertex(2)->info().index});
    }
    // Segments as they stand in the triangulation: one that runs through another input point
    // comes out as its pieces, each with the segment's marker.
    for (size_t s = 0; s < segments_.size(); ++s) {
      const auto a = inputVertices[segments_[s][0]], b = inputVertices[segments_[s][1]];
      if (a == b) continue;
      std::vector<Cdt::Vertex_handle> chain{a};
      if (!cdt.is_edge(a, b))
        for (const auto& v : verticesOnSegment(cdt, a, b)) chain.push_back(v);
      chain.push_back(b);
      for (size_t k = 1; k < chain.size(); ++k) {
        if (!cdt.is_edge(chain[k - 1], chain[k])) continue;
        result_.segments.push_back({chain[k - 1]->info().index, chain[k]->info().index});
        result_.segmentMarkers.push_back(segmentMarkers_[s]);
      }
    }
  } catch (const std::bad_alloc&) {
    result_ = TriangulationResult();
    throw;  // the command that asked for the mesh fails as out of memory
  } catch (...) {
    result_ = TriangulationResult();
    return false;
  }
  if (result_.triangles.empty()) {
    result_ = TriangulationResult();
    return false;
  }
  return true;
}

}  // namespace corvane
