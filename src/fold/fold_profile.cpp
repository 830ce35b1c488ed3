/*
 * Measures where vertices of the flat sheet lie relative to the folds near them, and turns those
 * distances into shares of a fold's turning. buildFoldProfile takes one fold at a time, finds its
 * ends, spreads outward from its line over neighbouring vertices, and packs the coordinates into
 * one array indexed by vertex. The result lives on the patch, and foldSigma reads it only while
 * foldProfileCurrent accepts it. foldPotential and foldEndFade keep no state: they take a stored
 * distance and the fold's σ.
 */
#include "fold/fold_profile.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "fold/fold_line.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"

namespace corvane {

namespace {

// The ends of fold `foldId` inside the sheet, with the direction that leaves the fold there.
// `count` is left holding, per vertex, the number of the fold's edges at it.
std::vector<FoldEnd> interiorEnds(const CSheetMesh& mesh, const std::vector<FoldSegment>& segments,
                                  std::vector<int>& count) {
  count.assign(mesh.n_vertices(), 0);
  for (const FoldSegment& s : segments) {
    ++count[s.vertexA];
    ++count[s.vertexB];
  }
  std::vector<FoldEnd> ends;
  for (const FoldSegment& s : segments) {
    for (int side = 0; side < 2; ++side) {
      const int end = side == 0 ? s.vertexA : s.vertexB;
      // A vertex with two of the fold's edges is a point along the line, so a closed fold yields
      // no ends.
      if (count[end] != 1 || mesh.is_boundary(mesh.vertex_handle(end))) continue;
      const Vec2 out = side == 0 ? Vec2(s.a - s.b) : Vec2(s.b - s.a);
      if (out.norm() <= 0) continue;
      ends.push_back({end, out.normalized()});
    }
  }
  return ends;
}

FoldCoordinate coordinateAt(const std::vector<FoldSegment>& segments, const std::vector<FoldEnd>& ends,
                            const std::vector<int>& endOf, const Vec2& p, int foldId, double& distance) {
  const FoldLinePoint nearest = nearestFoldLinePoint(segments, p);
  FoldCoordinate c;
  c.fold = foldId;
  c.direction = nearest.direction;
  distance = nearest.distance;
  if (nearest.segment < 0) return c;
  const Vec2 normal(-c.direction.y(), c.direction.x());
  const Vec2 offset = p - nearest.point;
  const FoldSegment& s = segments[nearest.segment];
  const int endVertex = nearest.t <= 0 ? s.vertexA : nearest.t >= 1 ? s.vertexB : -1;
  const bool atEnd = endVertex >= 0 && endOf[endVertex] != -1;
  if (!atEnd) {
    // The full distance with a side's sign, not the projection on the normal, which would come out
    // too short around a bend in the line.
    c.across = offset.dot(normal) < 0 ? -distance : distance;
    return c;
  }
  // Past an open end the fold's line runs on straight: across is measured from that extension.
  c.across = offset.dot(normal);
  // For an end at (1, 0) with outward (1, 0), the point (1.4, 0.3) gets across 0.3 and past 0.4,
  // though its distance is 0.5. An end on the border (-2) leaves past at 0, so the turning does
  // not fade there.
  if (endOf[endVertex] >= 0) c.past = std::max(0.0, offset.dot(ends[endOf[endVertex]].outward));
  return c;
}

// Exactly 0 marks a sharp fold for the tests on sigma; a width of 0.6 gives 0.2.
double sigmaOfWidth(double width) { return width < 1e-6 ? 0.0 : width / kFoldWidthInSigmas; }

}  // namespace

double foldSigma(const SheetPatch& patch, int foldId) {
  if (!patch.mesh || foldId < 0 || foldId >= static_cast<int>(patch.mesh->foldWidthFactors.size())) return 0;
  if (foldProfileCurrent(patch) && foldId < static_cast<int>(patch.foldProfile.sigma.size()))
    return patch.foldProfile.sigma[foldId];
  return sigmaOfWidth(patch.mesh->foldWidthFactors[foldId]);
}

double foldPotential(double across, double sigma) {
  // This is Φ(across / sigma): 0.5 on the line, about 0.84 at one σ. erfc keeps the tiny shares
  // far on the negative side accurate.
  if (sigma > 0) return 0.5 * std::erfc(-across / (sigma * std::numbers::sqrt2));
  if (std::abs(across) <= kOnFoldLine) return 0.5;
  return across > 0 ? 1.0 : 0.0;
}

double foldEndFade(double past, double sigma) {
  if (past <= kOnFoldLine) return 1.0;
  if (sigma <= 0) return 0.0;
  // At one σ past the end about 0.61 of the turning is left, at two σ about 0.14.
  return std::exp(-0.5 * (past / sigma) * (past / sigma));
}

bool foldProfileCurrent(const SheetPatch& patch) {
  if (!patch.mesh) return false;
  const FoldProfile& profile = patch.foldProfile;
  // The size test rejects a profile that was never built, even for a mesh without vertices: its
  // start is empty, not one long.
  return profile.vertexCount == patch.mesh->n_vertices() && profile.widths == patch.mesh->foldWidthFactors &&
         profile.start.size() == profile.vertexCount + 1;
}

void buildFoldProfile(SheetPatch& patch) {
  FoldProfile& profile = patch.foldProfile;
  profile = FoldProfile();
  // The kept quadratures hold distances and σ from the old profile; with profileAngles empty, the
  // next buildProfileTransforms redoes every edge, even in a drag.
  patch.foldTransformInputs.profileAngles.clear();
  patch.foldTransformInputs.profileQuadratures.clear();
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  const int vertices = static_cast<int>(mesh.n_vertices());
  const size_t folds = std::min(mesh.foldWidthFactors.size(), mesh.meshFoldEdges.size());
  profile.widths = mesh.foldWidthFactors;
  profile.vertexCount = mesh.n_vertices();
  profile.sigma.assign(folds, 0.0);
  profile.ends.assign(folds, {});

  std::vector<std::vector<FoldCoordinate>> perVertex(vertices);
  std::vector<int> seen(vertices, -1);  // the last fold that reached the vertex
  // Per vertex, for the fold at hand: its index among the fold's ends inside the sheet, -2 at an end on
  // the border, -1 elsewhere.
  std::vector<int> endOf(vertices, -1);
  std::vector<int> lineCount;
  for (size_t j = 0; j < folds; ++j) {
    const double sigma = sigmaOfWidth(mesh.foldWidthFactors[j]);
    profile.sigma[j] = sigma;
    const std::vector<FoldSegment> segments = foldSegments(patch, static_cast<int>(j));
    if (segments.empty()) continue;
    profile.ends[j] = interiorEnds(mesh, segments, lineCount);
    std::vector<int> touching;
    for (const FoldSegment& s : segments)
      for (int v : {s.vertexA, s.vertexB}) touching.push_back(v);
    // Every end is first marked as a border end, then those inside the sheet are overwritten with
    // their index, so the order of these two loops matters.
    for (int v : touching) endOf[v] = lineCount[v] == 1 ? -2 : -1;
    for (size_t e = 0; e < profile.ends[j].size(); ++e) endOf[profile.ends[j][e].vertex] = static_cast<int>(e);

    const double reach = kFoldReachInSigmas * sigma;
    std::deque<int> queue;
    auto reachVertex = [&](int v) -> bool {
      if (seen[v] == static_cast<int>(j)) return false;
      seen[v] = static_cast<int>(j);
      double distance = 0;
      // Folds are visited by increasing id, which keeps each vertex's list sorted; forSharedFolds
      // merges two such lists and relies on it.
      perVertex[v].push_back(coordinateAt(segments, profile.ends[j], endOf, mesh.uv(mesh.vertex_handle(v)),
                                          static_cast<int>(j), distance));
      // A vertex beyond reach still gets its coordinate but is not spread from. That extra ring
      // gives both ends of an edge leaving the reach a coordinate, and an edge is turned only by
      // folds known at both.
      return distance <= reach;
    };
    for (int v : touching)
      if (reachVertex(v)) queue.push_back(v);
    while (!queue.empty()) {
      const int v = queue.front();
      queue.pop_front();
      for (auto u : mesh.vv_range(mesh.vertex_handle(v)))
        if (reachVertex(u.idx())) queue.push_back(u.idx());
    }
    // Only the entries this fold touched are reset, so the next fold starts from all -1 without
    // clearing the whole array.
    for (int v : touching) endOf[v] = -1;
  }

  // Running totals: vertices with 2, 0 and 3 coordinates give start 0, 2, 2, 5, so the second
  // one's range is empty.
  profile.start.assign(vertices + 1, 0);
  for (int v = 0; v < vertices; ++v) profile.start[v + 1] = profile.start[v] + static_cast<int>(perVertex[v].size());
  profile.entries.reserve(profile.start[vertices]);
  for (int v = 0; v < vertices; ++v)
    profile.entries.insert(profile.entries.end(), perVertex[v].begin(), perVertex[v].end());
}

}  // namespace corvane
