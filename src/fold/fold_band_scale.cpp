#include "fold/fold_band_scale.h"

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "fold/deformation.h"
#include "fold/fold_field_setup.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/segment_geometry.h"
#include "numerics/vector_ops.h"

namespace corvane {

namespace {

using OpenMesh::FaceHandle;
using OpenMesh::VertexHandle;

constexpr double kWidthInSigmas = 3;
constexpr int kMaxRescales = 4;
constexpr double kTolerance = 0.1 * std::numbers::pi / 180;

double normalCdf(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

// The line across the fold at a point: the nearest point of the fold and the unit normal of the
// segment it lies on, so that (x - origin)·normal is a signed distance across the fold near it.
struct CrossLine {
  Vec2 origin = Vec2::Zero();
  Vec2 normal = Vec2::Zero();
};

CrossLine crossLineAt(const CSheetMesh& mesh, const std::vector<int>& foldEdges, const Vec2& point) {
  CrossLine line;
  double best = 0;
  bool found = false;
  for (int e : foldEdges) {
    const auto h = mesh.halfedge_handle(mesh.edge_handle(e), 0);
    const Vec2& a = mesh.uv(mesh.from_vertex_handle(h));
    const Vec2& b = mesh.uv(mesh.to_vertex_handle(h));
    const SegmentClosestPoint c = closestPointOnSegment(point, a, b);
    if (found && !(c.squaredDistance < best)) continue;
    const Vec2 along = normalizedOrZero(Vec2(b - a));
    found = true;
    best = c.squaredDistance;
    line.origin = c.point;
    line.normal = Vec2(-along.y(), along.x());
  }
  return line;
}

std::vector<double> profileOfFold(const CSheetMesh& mesh, const std::vector<InfluenceItem>& items,
                                  const std::vector<int>& foldEdges, double sigma) {
  std::vector<double> shares;
  shares.reserve(items.size());
  for (const InfluenceItem& item : items) {
    const VertexHandle v = mesh.vertex_handle(item.vertex);
    const CrossLine line = crossLineAt(mesh, foldEdges, mesh.uv(v));
    auto across = [&](VertexHandle u) { return (mesh.uv(u) - line.origin).dot(line.normal); };
    const double s = across(v);
    double low = s, high = s, squares = 0, magnitudes = 0;
    for (VertexHandle u : mesh.vv_range(v)) {
      const double step = across(u) - s;
      low = std::min(low, s + step);
      high = std::max(high, s + step);
      squares += step * step;
      magnitudes += std::abs(step);
    }
    // The frame solve turns by a vertex's angle over the least-squares step of its edges across the
    // fold, not over the one-ring's extent: shrink the cell to that width about the vertex.
    double shrink = 1;
    if (magnitudes > 0 && high > low) shrink = squares / magnitudes / ((high - low) / 2);
    shares.push_back(normalCdf((s + shrink * (high - s) / 2) / sigma) -
                     normalCdf((s + shrink * (low - s) / 2) / sigma));
  }
  return shares;
}

// Rotation that carried face f from the base surface to its current points (triangle frames).
Eigen::Matrix3d faceRotation(const CSheetMesh& mesh, FaceHandle f) {
  Vec3 now[3], base[3];
  int k = 0;
  for (VertexHandle v : mesh.fv_range(f)) {
    if (k == 3) break;
    now[k] = toVec3(mesh.point(v));
    base[k] = mesh.basePos(v);
    ++k;
  }
  auto frame = [](const Vec3* p) {
    const Vec3 e1 = normalizedOrZero(Vec3(p[1] - p[0]));
    const Vec3 n = normalizedOrZero(Vec3((p[1] - p[0]).cross(p[2] - p[0])));
    Eigen::Matrix3d m;
    m << e1, n.cross(e1), n;
    return m;
  };
  return frame(now) * frame(base).transpose();
}

// Marks of vertices whose faces may turn with a fold: fold lines and every fold's band.
std::vector<bool> foldedVertices(const SheetPatch& patch) {
  const CSheetMesh& mesh = *patch.mesh;
  std::vector<bool> marked(mesh.n_vertices(), false);
  for (VertexHandle v : mesh.vertices()) marked[v.idx()] = mesh.vertexFoldId(v) != -1;
  for (const auto& items : patch.influenceItems)
    for (const InfluenceItem& item : items) marked[item.vertex] = true;
  return marked;
}

// The face beyond the band at `point`, or an invalid handle when there is none.
FaceHandle faceBeyondBand(const CSheetMesh& mesh, const std::vector<bool>& folded, const Vec2& point) {
  double weights[3];
  const int f = mesh.locateFace(point, weights, false);
  if (f < 0) return FaceHandle();
  const FaceHandle face = mesh.face_handle(f);
  for (VertexHandle v : mesh.fv_range(face))
    if (folded[v.idx()]) return FaceHandle();
  return face;
}

// measureFoldTurning with the marks of foldedVertices, which serve every fold of a round.
bool measureTurning(const SheetPatch& patch, const std::vector<bool>& folded, int foldId, double& turning) {
  if (!patch.mesh || foldId < 0 || foldId >= static_cast<int>(patch.mesh->foldWidthFactors.size())) return false;
  const CSheetMesh& mesh = *patch.mesh;
  const double width = mesh.foldWidthFactors[foldId];
  double sum = 0;
  int probes = 0;
  for (VertexHandle p : mesh.vertices()) {
    if (mesh.vertexFoldId(p) != foldId) continue;
    const Vec2 along = normalizedOrZero(Vec2(mesh.foldTangent(p)));
    if (along.isZero()) continue;
    double longest = 0;
    for (VertexHandle u : mesh.vv_range(p)) longest = std::max(longest, (mesh.uv(u) - mesh.uv(p)).norm());
    // Far enough that the probed face has no corner within the band.
    const Vec2 offset = (width + 1.5 * longest) * Vec2(-along.y(), along.x());
    const FaceHandle left = faceBeyondBand(mesh, folded, mesh.uv(p) - offset);
    const FaceHandle right = faceBeyondBand(mesh, folded, mesh.uv(p) + offset);
    if (!left.is_valid() || !right.is_valid()) continue;
    const Eigen::Quaterniond relative(faceRotation(mesh, left).transpose() * faceRotation(mesh, right));
    const Vec3 axis = normalizedOrZero(Vec3(along.x() * mesh.baseU(p) + along.y() * mesh.baseV(p)));
    double twist = 2 * std::atan2(relative.vec().dot(axis), relative.w());
    if (twist > std::numbers::pi) twist -= 2 * std::numbers::pi;
    if (twist <= -std::numbers::pi) twist += 2 * std::numbers::pi;
    sum += twist;
    ++probes;
  }
  if (probes == 0) return false;
  turning = sum / probes;
  return true;
}

}  // namespace

void buildBandProfile(SheetPatch& patch) {
  const size_t folds = patch.influenceItems.size();
  patch.bandProfile.assign(folds, {});
  patch.bandScale.assign(folds, 1.0);
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  for (size_t j = 0; j < folds; ++j) {
    if (j >= mesh.foldWidthFactors.size() || j >= mesh.meshFoldEdges.size()) continue;
    const double width = mesh.foldWidthFactors[j];
    if (width < 1e-6 || patch.influenceItems[j].empty()) continue;
    patch.bandProfile[j] = profileOfFold(mesh, patch.influenceItems[j], mesh.meshFoldEdges[j], width / kWidthInSigmas);
  }
}

bool measureFoldTurning(const SheetPatch& patch, int foldId, double& turning) {
  return patch.mesh && measureTurning(patch, foldedVertices(patch), foldId, turning);
}

bool rescaleBands(SheetPatch& patch, double toleranceRadians, std::vector<BandRound>& previous) {
  previous.resize(patch.bandProfile.size());
  if (!patch.mesh) return true;
  const std::vector<bool> folded = foldedVertices(patch);
  bool settled = true;
  for (size_t j = 0; j < patch.bandProfile.size() && j < patch.foldAngles.size(); ++j) {
    const double angle = patch.foldAngles[j];
    if (patch.bandProfile[j].empty() || angle == 0) continue;
    double turning = 0;
    if (!measureTurning(patch, folded, static_cast<int>(j), turning)) continue;
    if (std::abs(turning - angle) < toleranceRadians) continue;
    if (turning * angle <= 0) continue;  // turned the wrong way: nothing a scale can mend
    settled = false;
    double& scale = patch.bandScale[j];
    BandRound& last = previous[j];
    // A secant through the last two rounds once there are two; the turning is not quite linear in the scale.
    double next = scale * angle / turning;
    if (last.measured && std::abs(turning - last.turning) > 1e-9) {
      next = scale + (angle - turning) * (scale - last.scale) / (turning - last.turning);
    }
    last = {scale, turning, true};
    scale = std::clamp(next, scale / 2, scale * 2);
  }
  return settled;
}

void matchFoldTurning(SheetPatch& patch, const SheetParams& params, RefoldAccuracy accuracy) {
  bool anyBand = false;
  for (const auto& profile : patch.bandProfile) anyBand = anyBand || !profile.empty();
  if (!anyBand || accuracy == RefoldAccuracy::Drag) return;
  std::vector<BandRound> previous;
  for (int round = 0; round < kMaxRescales && !rescaleBands(patch, kTolerance, previous); ++round) {
    collectFoldField(patch, params);
    if (!deformStep(patch, params, accuracy)) return;
  }
}

}  // namespace corvane
