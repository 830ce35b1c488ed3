#include "fold/fold_turning.h"

#include <Eigen/Geometry>
#include <Eigen/SVD>
#include <algorithm>
#include <cmath>
#include <vector>

#include "fold/fold_profile.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/angles.h"
#include "numerics/vector_ops.h"

namespace corvane {

namespace {

using OpenMesh::FaceHandle;
using OpenMesh::VertexHandle;

// The walk ends 4 σ beyond the line on either side and this many of the place's longest edges
// further, so that its last faces lie beyond the band.
constexpr double kWalkReachInEdges = 1.5;
// Steps of a quarter of the place's shortest edge visit every face the walk crosses but slivers.
constexpr double kStepsPerEdge = 4;
constexpr int kMaxWalkSteps = 1 << 16;

// The rotation that carried face f from its base triangle to its current points: the rotation
// of the polar decomposition of the face's deformation gradient, so that a face squeezed across a
// fold (its corners on a curved band) still turns about the fold's direction alone.
Eigen::Matrix3d turnOfFace(const CSheetMesh& mesh, FaceHandle f) {
  Vec3 now[3], base[3];
  int k = 0;
  for (VertexHandle v : mesh.fv_range(f)) {
    if (k == 3) break;
    now[k] = toVec3(mesh.point(v));
    base[k] = mesh.basePos(v);
    ++k;
  }
  const Vec3 u = base[1] - base[0], w = base[2] - base[0];
  const Vec3 b1 = normalizedOrZero(u), normal = normalizedOrZero(u.cross(w)), b2 = normal.cross(b1);
  Eigen::Matrix2d flat;
  flat << u.dot(b1), w.dot(b1), u.dot(b2), w.dot(b2);
  if (!(std::abs(flat.determinant()) > 1e-300)) return Eigen::Matrix3d::Identity();
  Eigen::Matrix<double, 3, 2> edges;
  edges << now[1] - now[0], now[2] - now[0];
  const Eigen::JacobiSVD<Eigen::Matrix<double, 3, 2>> svd(edges * flat.inverse(),
                                                          Eigen::ComputeFullU | Eigen::ComputeFullV);
  const Eigen::Matrix<double, 3, 2> turned = svd.matrixU().leftCols<2>() * svd.matrixV().transpose();
  Eigen::Matrix3d onto, from;
  onto << turned.col(0), turned.col(1), turned.col(0).cross(turned.col(1));
  from << b1, b2, normal;
  return onto * from.transpose();
}

// The signed angle about `axis` (unit) of a rotation's twist, in (-π, π].
double twistAbout(const Eigen::Matrix3d& rotation, const Vec3& axis) {
  const Eigen::Quaterniond q(rotation);
  return wrapAngle(2 * std::atan2(q.vec().dot(axis), q.w()));
}

// Per vertex: whether it lies within the reach of a fold other than `foldId`, on its line or
// within its width of it.
std::vector<char> otherFoldsReach(const SheetPatch& patch, int foldId) {
  const CSheetMesh& mesh = *patch.mesh;
  std::vector<char> near(mesh.n_vertices(), 0);
  for (VertexHandle v : mesh.vertices()) {
    const int id = mesh.vertexFoldId(v);
    near[v.idx()] = id == -2 || (id >= 0 && id != foldId);
  }
  if (foldProfileCurrent(patch)) {
    const FoldProfile& profile = patch.foldProfile;
    for (size_t v = 0; v < profile.vertexCount; ++v)
      for (int i = profile.start[v]; i < profile.start[v + 1]; ++i) {
        const FoldCoordinate& c = profile.entries[i];
        if (c.fold == foldId) continue;
        if (std::hypot(c.across, c.past) <= kFoldWidthInSigmas * profile.sigma[c.fold]) near[v] = 1;
      }
    return near;
  }
  for (size_t j = 0; j < patch.influenceItems.size(); ++j) {
    if (static_cast<int>(j) == foldId) continue;
    for (const InfluenceItem& item : patch.influenceItems[j])
      if (item.vertex >= 0 && item.vertex < static_cast<int>(near.size())) near[item.vertex] = 1;
  }
  return near;
}

// One place's walk across the fold: the turning summed face by face, and whether a face it
// crossed touches another fold's reach. False when the walk leaves the sheet.
bool walkAcross(const SheetPatch& patch, const std::vector<char>& otherReach, double sigma, VertexHandle place,
                double& turning, bool& touchesOther) {
  const CSheetMesh& mesh = *patch.mesh;
  const Vec2 along = normalizedOrZero(Vec2(mesh.foldTangent(place)));
  if (along.isZero()) return false;
  const Vec2& at = mesh.uv(place);
  double longest = 0, shortest = INFINITY;
  for (VertexHandle u : mesh.vv_range(place)) {
    const double length = (mesh.uv(u) - at).norm();
    longest = std::max(longest, length);
    if (length > 0) shortest = std::min(shortest, length);
  }
  if (!(longest > 0)) return false;
  const double reach = kMeasureReachInSigmas * sigma + kWalkReachInEdges * longest;
  const int steps = std::clamp(static_cast<int>(std::ceil(2 * reach / (shortest / kStepsPerEdge))), 2, kMaxWalkSteps);
  const Vec2 across(-along.y(), along.x());
  const Vec3 axis = normalizedOrZero(Vec3(along.x() * mesh.baseU(place) + along.y() * mesh.baseV(place)));
  if (axis.isZero()) return false;
  turning = 0;
  touchesOther = false;
  FaceHandle previous;
  // Each face's twist is taken against the walk's first face: a face on a curved band also tilts a
  // little about other axes, and twists of one reference add up exactly where twists of
  // face-to-face rotations would not.
  Eigen::Matrix3d firstInverse = Eigen::Matrix3d::Identity();
  double previousTwist = 0;
  for (int k = 0; k <= steps; ++k) {
    double weights[3];
    const int f = mesh.locateFace(at + (-reach + 2 * reach * k / steps) * across, weights, false);
    if (f < 0) return false;
    const FaceHandle face = mesh.face_handle(f);
    if (face == previous) continue;
    for (VertexHandle v : mesh.fv_range(face)) touchesOther = touchesOther || otherReach[v.idx()];
    if (!previous.is_valid()) {
      firstInverse = turnOfFace(mesh, face).transpose();
    } else {
      const double twist = twistAbout(firstInverse * turnOfFace(mesh, face), axis);
      turning += wrapAngle(twist - previousTwist);
      previousTwist = twist;
    }
    previous = face;
  }
  return true;
}

double medianOf(std::vector<double> values) {
  const size_t half = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + half, values.end());
  const double upper = values[half];
  if (values.size() % 2 == 1) return upper;
  return (*std::max_element(values.begin(), values.begin() + half) + upper) / 2;
}

}  // namespace

bool measureFoldTurning(const SheetPatch& patch, int foldId, FoldTurning& out) {
  if (!patch.mesh || foldId < 0 || foldId >= static_cast<int>(patch.mesh->foldWidthFactors.size())) return false;
  const CSheetMesh& mesh = *patch.mesh;
  const std::vector<char> otherReach = otherFoldsReach(patch, foldId);
  const double sigma = foldSigma(patch, foldId);
  std::vector<double> all, far;
  for (VertexHandle v : mesh.vertices()) {
    if (mesh.vertexFoldId(v) != foldId) continue;
    double turning = 0;
    bool touchesOther = false;
    if (!walkAcross(patch, otherReach, sigma, v, turning, touchesOther)) continue;
    all.push_back(turning);
    if (!touchesOther) far.push_back(turning);
  }
  if (all.empty()) return false;
  out.places = static_cast<int>(all.size());
  out.farPlaces = static_cast<int>(far.size());
  out.min = *std::min_element(all.begin(), all.end());
  out.max = *std::max_element(all.begin(), all.end());
  out.median = medianOf(all);
  out.farMedian = far.empty() ? out.median : medianOf(far);
  return true;
}

}  // namespace corvane
