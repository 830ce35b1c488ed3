/*
 * Grows a region outward from a fold's edges, face by face, and turns the distances measured on
 * the way into vertex lists and weights. buildOneFold seeds a queue with faces beside the fold,
 * spreads across edges that still touch the width, then weighs a vertex by the share of its
 * one-ring area within the width, which triangleCoverage estimates per face. Items, distances and
 * weights are parallel lists, so their order must stay in step.
 */
#include "fold/fold_influence.h"

#include <cmath>
#include <deque>
#include <unordered_map>
#include <vector>

#include "fold/fold_line.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/segment_geometry.h"
#include "numerics/vector_ops.h"
#include "params/sheet_params.h"

namespace corvane {

namespace {

// Doubles as the "not yet measured" mark, tested by exact equality when the region grows.
constexpr double kUnreached = 1e20;

FoldDistance distanceToSegments(const std::vector<FoldSegment>& segments, const Vec2& point) {
  const FoldLinePoint nearest = nearestFoldLinePoint(segments, point);
  FoldDistance result;
  if (nearest.segment < 0) return result;
  result.direction = nearest.direction;
  result.distance = nearest.distance;
  return result;
}

// Influence region of one fold whose width factor is at least 1e-6.
void buildOneFold(SheetPatch& patch, int foldId, double w, const SheetParams& params) {
  const CSheetMesh& mesh = *patch.mesh;
  const std::vector<FoldSegment> segments = foldSegments(patch, foldId);
  std::vector<double> d(mesh.n_vertices(), kUnreached);
  std::vector<Vec2> dir(mesh.n_vertices(), Vec2::Zero());
  std::vector<bool> seeded(mesh.n_vertices(), false);
  std::vector<bool> listed(mesh.n_vertices(), false);
  std::vector<bool> visited(mesh.n_faces(), false);
  std::deque<OpenMesh::FaceHandle> queue;
  std::vector<OpenMesh::FaceHandle> region;
  // Line vertices come first, then region vertices in the order they are first reached.
  std::vector<InfluenceItem> lineItems, items;

  auto measure = [&](OpenMesh::VertexHandle v) {
    const FoldDistance fd = distanceToSegments(segments, mesh.uv(v));
    d[v.idx()] = fd.distance;
    dir[v.idx()] = fd.direction;
  };
  auto listIfWithin = [&](OpenMesh::VertexHandle v) {
    // Line vertices of other folds and crossings are measured, so growth can pass them, but the -1
    // test keeps them out of the list.
    if (d[v.idx()] <= w && mesh.vertexFoldId(v) == -1 && !listed[v.idx()]) {
      listed[v.idx()] = true;
      items.push_back({v.idx(), dir[v.idx()]});
    }
  };

  for (int e : mesh.meshFoldEdges[foldId]) {
    const auto eh = mesh.edge_handle(e);
    const auto h0 = mesh.halfedge_handle(eh, 0);
    // A line vertex is listed once, whatever distance a neighbouring edge's seeding measured for it.
    for (auto x : {mesh.from_vertex_handle(h0), mesh.to_vertex_handle(h0)}) {
      if (listed[x.idx()]) continue;
      listed[x.idx()] = true;
      lineItems.push_back({x.idx(), patch.foldDir[x.idx()]});
      d[x.idx()] = 0;
    }
    for (auto h : {h0, mesh.halfedge_handle(eh, 1)}) {
      const auto f = mesh.face_handle(h);
      if (!f.is_valid()) continue;
      const auto p = mesh.to_vertex_handle(mesh.next_halfedge_handle(h));
      // A face whose apex was seeded from another face is not queued here; growth can still reach
      // it, as its fold edge has ends at distance 0. A face with two fold edges can be queued
      // twice under two apexes, which is harmless to the weights because coverage is keyed by
      // face.
      if (seeded[p.idx()]) continue;
      seeded[p.idx()] = true;
      queue.push_back(f);
      visited[f.idx()] = true;
      if (!listed[p.idx()]) measure(p);  // a line vertex listed already keeps distance 0
      listIfWithin(p);
    }
  }

  while (!queue.empty()) {
    const auto f = queue.front();
    queue.pop_front();
    region.push_back(f);
    for (auto h : mesh.fh_range(f)) {
      const auto opposite = mesh.opposite_halfedge_handle(h);
      const auto g = mesh.face_handle(opposite);
      if (!g.is_valid() || visited[g.idx()]) continue;
      // An edge is crossed while at least one end is within the width: with w = 1, ends at 0.8 and
      // 1.3 let the region through, 1.1 and 1.3 stop it. Partly covered faces therefore join the
      // region and get a share of their area.
      if (d[mesh.from_vertex_handle(h).idx()] > w && d[mesh.to_vertex_handle(h).idx()] > w) continue;
      queue.push_back(g);
      visited[g.idx()] = true;
      const auto r = mesh.to_vertex_handle(mesh.next_halfedge_handle(opposite));
      // Measured once at most, which also keeps the 0 of line vertices. Since a face is entered
      // over an edge with both ends known, its three corners are known once this is done.
      if (d[r.idx()] == kUnreached) {
        measure(r);
        listIfWithin(r);
      }
    }
  }

  items.insert(items.begin(), lineItems.begin(), lineItems.end());
  patch.influenceItems[foldId] = items;
  auto& distances = patch.influenceDistances[foldId];
  distances.reserve(items.size());
  for (const InfluenceItem& item : items) distances.push_back(d[item.vertex]);

  // Coverage lives only on region faces; other faces count as 0.
  std::unordered_map<int, double> coverage;
  coverage.reserve(region.size());
  for (auto f : region) {
    double corner[3] = {0, 0, 0};
    int k = 0;
    for (auto v : mesh.fv_range(f))
      if (k < 3) corner[k++] = d[v.idx()];  // sheets are triangle meshes; never read past three corners
    if (k < 3) continue;
    coverage[f.idx()] = triangleCoverage(mesh.faceArea(f), corner[0], corner[1], corner[2], w);
  }
  auto& weights = patch.influenceWeights[foldId];
  weights.reserve(items.size());
  double total = 0;
  for (const InfluenceItem& item : items) {
    double covered = 0, area = 0;
    for (auto f : mesh.vf_range(mesh.vertex_handle(item.vertex))) {
      const auto it = coverage.find(f.idx());
      if (it != coverage.end()) covered += it->second;
      area += mesh.faceArea(f);
    }
    // The covered fraction of the vertex's whole one-ring, faces outside the region counting in
    // the area only: two faces of area 1 with coverage 1 and 0.5 give 0.75.
    const double raw = area > 0 ? covered / area : 0.0;  // guard against degenerate fans
    weights.push_back(raw);
    total += raw;
  }
  if (total <= 0) return;
  const double n = static_cast<double>(items.size());
  const double edges = static_cast<double>(mesh.meshFoldEdges[foldId].size());
  // Rescales the fractions to a fixed sum, so mesh density changes their spread but not their
  // total beyond the sqrt(n) term: 16 items, 3 edges and diffuseScale 0.5 give (1 + 0.5 * 4) * 4 =
  // 12.
  const double scale = (1 + params.diffuseScale * std::sqrt(n)) * (edges + 1) / total;
  for (double& weight : weights) weight *= scale;
}

}  // namespace

// Cuts the triangle where the distance reaches w on the two edges at the odd corner and averages
// the two cut fractions into t, measured from the other corners. The odd corner's piece is then (1
// - t)² of the area. With distances 0, 2, 2 and w = 1, t is 0.5 and a quarter of the area is
// returned; with 2, 0, 0 it is three quarters.
double triangleCoverage(double area, double d0, double d1, double d2, double w) {
  const double k[3] = {d0 - w, d1 - w, d2 - w};
  int outside = 0;
  for (double value : k) outside += value > 0 ? 1 : 0;
  if (outside == 0) return area;
  if (outside == 3) return 0;
  // The odd corner is the one on its own side of the radius.
  const bool oddOutside = outside == 1;
  int odd = 0;
  for (int i = 0; i < 3; ++i)
    if ((k[i] > 0) == oddOutside) odd = i;
  const double o = k[odd], p = k[(odd + 1) % 3], q = k[(odd + 2) % 3];
  // The strict > 0 test puts a corner exactly at w inside, so o and p, or o and q, never have
  // equal values and the divisions are defined.
  const double t = ((-p) / (o - p) + (-q) / (o - q)) / 2;
  if (oddOutside) return area * t * (2 - t);
  return area * (1 - t * (2 - t));
}

// Collects the fold's segments anew on each call; loops over many points should collect them once,
// as buildOneFold does.
FoldDistance foldDistanceDirection(const SheetPatch& patch, int foldId, const Vec2& point) {
  if (!patch.mesh || foldId < 0 || foldId >= static_cast<int>(patch.mesh->meshFoldEdges.size())) return {};
  return distanceToSegments(foldSegments(patch, foldId), point);
}

void buildFoldInfluence(SheetPatch& patch, const SheetParams& params) {
  const size_t folds = patch.foldAngles.size();
  patch.influenceItems.assign(folds, {});
  patch.influenceWeights.assign(folds, {});
  patch.influenceDistances.assign(folds, {});
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  for (size_t j = 0; j < folds; ++j) {
    if (j >= mesh.foldWidthFactors.size() || j >= mesh.meshFoldEdges.size()) continue;
    const double w = mesh.foldWidthFactors[j];
    if (w < 1e-6) continue;
    buildOneFold(patch, static_cast<int>(j), w, params);
  }
}

}  // namespace corvane
