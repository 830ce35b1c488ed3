#include "fold/fold_meetings.h"

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "fold/fold_profile.h"
#include "fold/fold_profile_transforms.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/vector_ops.h"

namespace corvane {

namespace {

using OpenMesh::FaceHandle;
using OpenMesh::HalfedgeHandle;
using OpenMesh::VertexHandle;

// Widening the loop past crossing vertices on it stops after this many rounds.
constexpr int kMaxWidenings = 64;

// The angle of a rotation matrix, in [0, π].
double rotationAngle(const Eigen::Matrix3d& rotation) {
  const Eigen::Quaterniond q(rotation);
  return 2 * std::atan2(q.vec().norm(), std::abs(q.w()));
}

// M of a stored relative rotation, F_b = F_a·M: the stored rows are M's columns.
Eigen::Matrix3d storedRotation(const std::array<double, 9>& stored) {
  Eigen::Matrix3d m;
  for (int k = 0; k < 3; ++k)
    for (int row = 0; row < 3; ++row) m(row, k) = stored[3 * k + row];
  return m;
}

// A set of faces about a crossing vertex and the loops of halfedges that bound it, each halfedge
// with its face inside and the face beyond (if any) outside, so that every loop runs with the set
// on its left.
struct FaceSet {
  std::vector<char> inside;  // per face
  std::vector<FaceHandle> faces;

  void add(FaceHandle f) {
    if (inside[f.idx()]) return;
    inside[f.idx()] = 1;
    faces.push_back(f);
  }
  bool holds(const CSheetMesh& mesh, HalfedgeHandle h) const {
    return !mesh.is_boundary(h) && inside[mesh.face_handle(h).idx()];
  }
  bool bounds(const CSheetMesh& mesh, HalfedgeHandle h) const {
    return holds(mesh, h) && !holds(mesh, mesh.opposite_halfedge_handle(h));
  }
};

void addOneRing(const CSheetMesh& mesh, VertexHandle v, FaceSet& set) {
  for (FaceHandle f : mesh.vf_range(v)) set.add(f);
}

// The faces reached from the set through faces whose uv centroid lies within `radius` of `centre`.
void growWithin(const CSheetMesh& mesh, const Vec2& centre, double radius, FaceSet& set) {
  std::deque<FaceHandle> queue(set.faces.begin(), set.faces.end());
  while (!queue.empty()) {
    const FaceHandle f = queue.front();
    queue.pop_front();
    for (FaceHandle g : mesh.ff_range(f)) {
      if (set.inside[g.idx()]) continue;
      const auto t = mesh.uvTriangle(g);
      if (((t[0] + t[1] + t[2]) / 3 - centre).norm() > radius) continue;
      set.add(g);
      queue.push_back(g);
    }
  }
}

// Every loop bounding the set, as halfedges in walking order.
std::vector<std::vector<HalfedgeHandle>> setBorderLoops(const CSheetMesh& mesh, const FaceSet& set) {
  std::vector<std::vector<HalfedgeHandle>> loops;
  std::vector<char> walked(mesh.n_halfedges(), 0);
  for (FaceHandle f : set.faces)
    for (HalfedgeHandle start : mesh.fh_range(f)) {
      if (walked[start.idx()] || !set.bounds(mesh, start)) continue;
      std::vector<HalfedgeHandle> loop;
      for (HalfedgeHandle h = start; !walked[h.idx()];) {
        walked[h.idx()] = 1;
        loop.push_back(h);
        // Turn about h's end through the set's faces to the next halfedge that bounds it.
        HalfedgeHandle g = mesh.next_halfedge_handle(h);
        while (!set.bounds(mesh, g)) g = mesh.next_halfedge_handle(mesh.opposite_halfedge_handle(g));
        h = g;
      }
      loops.push_back(std::move(loop));
    }
  return loops;
}

// How often the loop winds about `centre` in the flat layout.
double windingAbout(const CSheetMesh& mesh, const std::vector<HalfedgeHandle>& loop, const Vec2& centre) {
  double turned = 0;
  for (HalfedgeHandle h : loop) {
    const Vec2 a = mesh.uv(mesh.from_vertex_handle(h)) - centre, b = mesh.uv(mesh.to_vertex_handle(h)) - centre;
    turned += std::atan2(cross2d(a, b), a.dot(b));
  }
  return turned / kTwoPi;
}

// The loop about crossing vertex v whose composed relative rotations give its closure error; empty
// when none winds about it.
std::vector<HalfedgeHandle> loopAboutCrossing(const SheetPatch& patch, VertexHandle v, double radius) {
  const CSheetMesh& mesh = *patch.mesh;
  const Vec2& centre = mesh.uv(v);
  FaceSet set;
  set.inside.assign(mesh.n_faces(), 0);
  addOneRing(mesh, v, set);
  if (radius > 0) growWithin(mesh, centre, radius, set);
  std::vector<std::vector<HalfedgeHandle>> loops;
  for (int round = 0;; ++round) {
    loops = setBorderLoops(mesh, set);
    // The pieces of another crossing vertex on the loop would need their sector rotations: take it in.
    bool widened = false;
    for (const auto& loop : loops)
      for (HalfedgeHandle h : loop) {
        const VertexHandle w = mesh.to_vertex_handle(h);
        if (mesh.vertexFoldId(w) != -2 || mesh.is_boundary(w)) continue;
        const size_t before = set.faces.size();
        addOneRing(mesh, w, set);
        widened = widened || set.faces.size() > before;
      }
    if (!widened || round + 1 >= kMaxWidenings) break;
  }
  for (auto& loop : loops)
    if (std::abs(windingAbout(mesh, loop, centre)) > 0.5) return std::move(loop);
  return {};
}

bool crossingMeeting(const SheetPatch& patch, VertexHandle v, FoldMeeting& meeting) {
  const CSheetMesh& mesh = *patch.mesh;
  meeting.folds = foldsMeetingAt(mesh, v.idx());
  double widest = 0, longest = 0;
  for (int fold : meeting.folds) widest = std::max(widest, foldSigma(patch, fold));
  for (VertexHandle u : mesh.vv_range(v)) longest = std::max(longest, (mesh.uv(u) - mesh.uv(v)).norm());
  const double radius = widest > 0 ? kMeasureReachInSigmas * widest + longest : 0;
  const std::vector<HalfedgeHandle> loop = loopAboutCrossing(patch, v, radius);
  if (loop.empty()) return false;
  Eigen::Matrix3d composed = Eigen::Matrix3d::Identity();
  for (HalfedgeHandle h : loop) composed = composed * storedRotation(patch.relativeRotations[h.idx()]);
  meeting.point = mesh.uv(v);
  meeting.vertex = v.idx();
  meeting.closureError = rotationAngle(composed);
  meeting.closedFold = false;
  return true;
}

// Fold `foldId`'s line vertices in order along it when it is closed; empty when it is not.
std::vector<VertexHandle> closedFoldLoop(const CSheetMesh& mesh, int foldId) {
  const std::vector<int>& edges = mesh.meshFoldEdges[foldId];
  if (edges.empty()) return {};
  std::map<int, std::vector<int>> neighbours;
  for (int e : edges) {
    const HalfedgeHandle h = mesh.halfedge_handle(mesh.edge_handle(e), 0);
    const int a = mesh.from_vertex_handle(h).idx(), b = mesh.to_vertex_handle(h).idx();
    neighbours[a].push_back(b);
    neighbours[b].push_back(a);
  }
  for (const auto& [vertex, list] : neighbours)
    if (list.size() != 2) return {};
  const int start = mesh.from_vertex_handle(mesh.halfedge_handle(mesh.edge_handle(edges[0]), 0)).idx();
  std::vector<VertexHandle> loop = {mesh.vertex_handle(start)};
  for (int previous = start, current = neighbours[start][0]; current != start;) {
    loop.push_back(mesh.vertex_handle(current));
    const std::vector<int>& next = neighbours[current];
    const int following = next[0] == previous ? next[1] : next[0];
    previous = current;
    current = following;
    if (loop.size() > neighbours.size()) return {};  // not one simple loop
  }
  return loop;
}

bool closedFoldMeeting(const SheetPatch& patch, int foldId, FoldMeeting& meeting) {
  const CSheetMesh& mesh = *patch.mesh;
  const std::vector<VertexHandle> loop = closedFoldLoop(mesh, foldId);
  if (loop.size() < 3) return false;
  const double angle = profileFoldAngle(patch, foldId);
  const size_t n = loop.size();
  auto turnAt = [&](size_t i) {
    const Vec2 along = normalizedOrZero(Vec2(mesh.uv(loop[(i + 1) % n]) - mesh.uv(loop[(i + n - 1) % n])));
    return Eigen::AngleAxisd(angle, Vec3(along.x(), along.y(), 0)).toRotationMatrix();
  };
  const Eigen::Matrix3d first = turnAt(0);
  double largest = 0;
  for (size_t i = 1; i < n; ++i) largest = std::max(largest, rotationAngle(turnAt(i) * first.transpose()));
  meeting.point = mesh.uv(loop[0]);
  meeting.vertex = loop[0].idx();
  meeting.folds = {foldId};
  meeting.closureError = largest;
  meeting.closedFold = true;
  return true;
}

}  // namespace

std::string foldIdList(const std::vector<int>& folds, const char* lastJoin) {
  std::string text;
  for (size_t k = 0; k < folds.size(); ++k)
    text += (k == 0 ? "" : k + 1 == folds.size() ? lastJoin : ", ") + std::to_string(folds[k]);
  return text;
}

std::vector<int> foldsMeetingAt(const CSheetMesh& mesh, int v) {
  std::vector<int> folds;
  for (OpenMesh::EdgeHandle e : mesh.ve_range(mesh.vertex_handle(v)))
    if (mesh.edgeFoldId(e) >= 0) folds.push_back(mesh.edgeFoldId(e));
  std::sort(folds.begin(), folds.end());
  folds.erase(std::unique(folds.begin(), folds.end()), folds.end());
  return folds;
}

std::vector<FoldMeeting> measureFoldMeetings(const SheetPatch& patch) {
  std::vector<FoldMeeting> meetings;
  if (!patch.mesh || patch.relativeRotations.size() != patch.mesh->n_halfedges()) return meetings;
  const CSheetMesh& mesh = *patch.mesh;
  for (VertexHandle v : mesh.vertices()) {
    if (mesh.vertexFoldId(v) != -2 || mesh.is_boundary(v)) continue;
    FoldMeeting meeting;
    if (crossingMeeting(patch, v, meeting)) meetings.push_back(std::move(meeting));
  }
  for (int j = 0; j < static_cast<int>(mesh.meshFoldEdges.size()); ++j) {
    FoldMeeting meeting;
    if (closedFoldMeeting(patch, j, meeting)) meetings.push_back(std::move(meeting));
  }
  return meetings;
}

}  // namespace corvane
