#include "fold/fold_profile_transforms.h"

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <vector>

#include "fold/fold_profile.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/parallel_work.h"
#include "numerics/vector_ops.h"

namespace corvane {

namespace {

using Mat3 = Eigen::Matrix3d;

constexpr int kMaxPieces = 512;
// Edges below this are turned on the calling thread alone.
constexpr int kEdgesPerRange = 2000;

// Gauss-Legendre nodes and weights of four points on [0, 1].
constexpr double kNodes[4] = {0.0694318442029737, 0.3300094782075719, 0.6699905217924281, 0.9305681557970263};
constexpr double kWeights[4] = {0.1739274225687269, 0.3260725774312731, 0.3260725774312731, 0.1739274225687269};

// The share at a vertex as seen from an edge leaving it: at a crossing vertex a sharp fold's share is
// the side the edge leaves into (1/2 when it runs along the line), as for the vertex's piece that owns it.
double startShare(double across, double acrossOther, double sigma, bool crossing) {
  if (sigma > 0 || !crossing || std::abs(across) > kOnFoldLine) return foldPotential(across, sigma);
  return foldPotential(acrossOther, 0);
}

double shareAlong(const EdgeFold& f, double lambda) {
  if (f.sigma <= 0 && std::abs(f.acrossA) <= kOnFoldLine && std::abs(f.acrossB) <= kOnFoldLine) return 0.5;
  return foldPotential((1 - lambda) * f.acrossA + lambda * f.acrossB, f.sigma);
}

bool isCrossing(const CSheetMesh& mesh, int v) { return mesh.vertexFoldId(mesh.vertex_handle(v)) == -2; }

// Calls visit(at a, at b) for every fold whose profile reaches both a and b, in fold order, until it
// returns true; returns whether it did.
template <typename Visit>
bool forSharedFolds(const FoldProfile& profile, int a, int b, Visit visit) {
  int i = profile.start[a], j = profile.start[b];
  const int iEnd = profile.start[a + 1], jEnd = profile.start[b + 1];
  while (i < iEnd && j < jEnd) {
    const FoldCoordinate& ca = profile.entries[i];
    const FoldCoordinate& cb = profile.entries[j];
    if (ca.fold < cb.fold) {
      ++i;
    } else if (cb.fold < ca.fold) {
      ++j;
    } else {
      if (visit(ca, cb)) return true;
      ++i, ++j;
    }
  }
  return false;
}

// The folds that reach both ends of the edge a-b, each with a non-zero angle unless `keepStill`
// (a drag keeps them: their angle may change).
void foldsOfEdge(const SheetPatch& patch, int a, int b, std::vector<EdgeFold>& out, bool keepStill = false) {
  out.clear();
  const FoldProfile& profile = patch.foldProfile;
  const CSheetMesh& mesh = *patch.mesh;
  forSharedFolds(profile, a, b, [&](const FoldCoordinate& ca, const FoldCoordinate& cb) {
    const double angle = profileFoldAngle(patch, ca.fold);
    if (angle == 0 && !keepStill) return false;
    const double sigma = profile.sigma[ca.fold];
    EdgeFold f;
    f.fold = ca.fold;
    f.sigma = sigma;
    Vec2 directionB = cb.direction;
    f.acrossA = ca.across;
    f.acrossB = cb.across;
    if (ca.direction.dot(directionB) < 0) {
      directionB = -directionB;
      f.acrossB = -f.acrossB;
    }
    Vec2 axis = normalizedOrZero(Vec2(ca.direction + directionB));
    if (axis.isZero()) axis = normalizedOrZero(ca.direction);
    if (axis.isZero()) return false;
    f.axis = Vec3(axis.x(), axis.y(), 0);
    // Kept when it fades to nothing past an end: the sides it leaves still tell a crossing's sectors apart.
    f.fade = foldEndFade((ca.past + cb.past) / 2, sigma);
    f.weight = angle * f.fade;
    f.startA = startShare(f.acrossA, f.acrossB, sigma, isCrossing(mesh, a));
    f.startB = startShare(f.acrossB, f.acrossA, sigma, isCrossing(mesh, b));
    out.push_back(f);
    return false;
  });
}

// The side of a sharp fold just off an end of an edge: the end's own side, or where the edge runs
// from an end on the line, the other end's (the line itself when both are on it).
double sideOffEnd(double across, double acrossOther) {
  return foldPotential(std::abs(across) > kOnFoldLine ? across : acrossOther, 0);
}

// The turning along an edge in the order it happens: the steps of sharp folds at an end on their
// line (the end holds half the step, the edge's inside the side it runs into), everything else in
// between. Composed in this order turnings of different folds stay exact where an edge joins two
// fold lines at a crossing; one exponential of their sum would not close around it.
struct EdgeSteps {
  Vec3 atA = Vec3::Zero(), between = Vec3::Zero(), atB = Vec3::Zero();
};

EdgeSteps edgeSteps(const std::vector<EdgeFold>& folds) {
  EdgeSteps steps;
  for (const EdgeFold& f : folds) {
    if (f.sigma > 0) {
      steps.between += f.weight * (f.startB - f.startA) * f.axis;
      continue;
    }
    const double nearA = sideOffEnd(f.acrossA, f.acrossB), nearB = sideOffEnd(f.acrossB, f.acrossA);
    steps.atA += f.weight * (nearA - f.startA) * f.axis;
    steps.between += f.weight * (nearB - nearA) * f.axis;
    steps.atB += f.weight * (f.startB - nearB) * f.axis;
  }
  return steps;
}

// v turned by exp([omega]x).
Vec3 turnedBy(const Vec3& omega, const Vec3& v) {
  const double angle = omega.norm();
  if (angle < 1e-300) return v;
  const Vec3 k = omega / angle;
  const double c = std::cos(angle), s = std::sin(angle);
  return c * v + s * k.cross(v) + (1 - c) * k.dot(v) * k;
}

Mat3 rotationOf(const Vec3& omega) {
  const double angle = omega.norm();
  if (angle < 1e-300) return Mat3::Identity();
  return Eigen::AngleAxisd(angle, omega / angle).toRotationMatrix();
}

// Pieces of at most one σ across, fewer radians of turning for large angles.
int piecesFor(double span, double weight) {
  return std::clamp(static_cast<int>(std::ceil(span * std::max(1.0, std::abs(weight)))), 1, kMaxPieces);
}

// Where the turning along the edge changes fast enough to need its own quadrature pieces. Records
// the pieces laid for every fold (none for one that does not turn or changes nothing along the
// edge) and every soft fold's span.
void pieceBreaks(std::vector<EdgeFold>& folds, std::vector<double>& breaks) {
  breaks.assign({0.0, 1.0});
  for (EdgeFold& f : folds) {
    f.span = 0;
    f.pieces = 0;
    const double change = f.acrossB - f.acrossA;
    if (std::abs(change) <= kOnFoldLine || f.weight == 0) continue;
    f.pieces = 1;
    if (f.sigma <= 0) {
      const double zero = f.acrossA / (f.acrossA - f.acrossB);
      if (zero > 0 && zero < 1) breaks.push_back(zero);
      continue;
    }
    double low = (-kFoldReachInSigmas * f.sigma - f.acrossA) / change;
    double high = (kFoldReachInSigmas * f.sigma - f.acrossA) / change;
    if (low > high) std::swap(low, high);
    low = std::max(low, 0.0);
    high = std::min(high, 1.0);
    if (!(low < high)) continue;
    f.span = std::abs(change) * (high - low) / f.sigma;
    const int pieces = f.pieces = piecesFor(f.span, f.weight);
    for (int k = 0; k <= pieces; ++k) breaks.push_back(low + (high - low) * k / pieces);
  }
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
}

Mat3 frameMatrix(const VertexFrame& f) {
  Mat3 m;
  m << f.t1, f.t2, f.n;
  return m;
}

void storeRotation(const Mat3& M, std::array<double, 9>& out) {
  // Row k holds b's k-th frame vector in a's: the transpose of M, whose columns they are.
  for (int k = 0; k < 3; ++k)
    for (int m = 0; m < 3; ++m) out[3 * k + m] = M(m, k);
}

// Whether a fold reaching both ends of the edge a-b turns by another angle than `builtAngles` holds.
bool edgeAngleChanged(const SheetPatch& patch, int a, int b, const std::vector<double>& builtAngles) {
  return forSharedFolds(patch.foldProfile, a, b, [&](const FoldCoordinate& ca, const FoldCoordinate&) {
    return ca.fold >= static_cast<int>(builtAngles.size()) || builtAngles[ca.fold] != profileFoldAngle(patch, ca.fold);
  });
}

// sum_q c_q R(phi_q) v for rotations about the unit axis k, given C = sum c_q cos phi_q,
// S = sum c_q sin phi_q and W = sum c_q.
Vec3 turnedSum(const Vec3& k, const Vec3& v, double C, double S, double W) {
  const double along = k.dot(v);
  return C * Vec3(v - along * k) + S * k.cross(v) + W * along * k;
}

// The base frames and rest vector of the edge a-b, its folds and, where one of them turns it, its
// quadrature nodes with every fold's share.
void layQuadrature(const SheetPatch& patch, int a, int b, EdgeQuadrature& q, bool keepStill) {
  const CSheetMesh& mesh = *patch.mesh;
  const Mat3 Fa = frameMatrix(patch.vertexFrames[a]);
  const Mat3 Fb = frameMatrix(patch.vertexFrames[b]);
  const Vec3 rest = mesh.basePos(mesh.vertex_handle(b)) - mesh.basePos(mesh.vertex_handle(a));
  q.restA = Fa.transpose() * rest;
  q.restB = -(Fb.transpose() * rest);
  q.baseAB = Fa.transpose() * Fb;
  foldsOfEdge(patch, a, b, q.folds, keepStill);
  q.weights.clear();
  q.shares.clear();
  q.laid = std::any_of(q.folds.begin(), q.folds.end(), [](const EdgeFold& f) { return f.weight != 0; });
  if (!q.laid) return;
  std::vector<double> breaks;
  pieceBreaks(q.folds, breaks);
  for (size_t p = 0; p + 1 < breaks.size(); ++p) {
    const double low = breaks[p], length = breaks[p + 1] - low;
    for (int n = 0; n < 4; ++n) {
      const double lambda = low + length * kNodes[n];
      q.weights.push_back(length * kWeights[n]);
      for (const EdgeFold& f : q.folds) q.shares.push_back(shareAlong(f, lambda));
    }
  }
}

// The pieces pieceBreaks lays for a fold at its present weight; -1 where it cannot tell (the fold
// was laid while it turned nothing, so its span was not measured).
int piecesAsLaidNow(const EdgeFold& f) {
  if (std::abs(f.acrossB - f.acrossA) <= kOnFoldLine || f.weight == 0) return 0;
  if (f.pieces == 0) return -1;
  return f.span > 0 ? piecesFor(f.span, f.weight) : 1;
}

// Whether the nodes laid for the folds' weights then are the ones their weights now ask for.
bool quadratureServes(const EdgeQuadrature& q) {
  bool turns = false;
  for (const EdgeFold& f : q.folds) {
    turns = turns || f.weight != 0;
    if (piecesAsLaidNow(f) != f.pieces) return false;
  }
  return q.laid || !turns;
}

// The edge vectors of an edge that one fold alone turns: every turning is about its axis, so the
// rotations along the edge add up as angles, and b's differ from a's by the constant step between
// the two ends' shares.
void carryAlongOneFold(const EdgeQuadrature& q, size_t k, const Vec3& restA, const Vec3& restB, Vec3& sumA,
                       Vec3& sumB) {
  const EdgeFold& f = q.folds[k];
  const size_t count = q.folds.size();
  double C = 0, S = 0, W = 0;
  for (size_t n = 0; n < q.weights.size(); ++n) {
    const double c = q.weights[n];
    const double phi = f.weight * (q.shares[n * count + k] - f.startA);
    C += c * std::cos(phi);
    S += c * std::sin(phi);
    W += c;
  }
  const double step = f.weight * (f.startB - f.startA), cosStep = std::cos(step), sinStep = std::sin(step);
  sumA = turnedSum(f.axis, restA, C, S, W);
  sumB = turnedSum(f.axis, restB, C * cosStep + S * sinStep, S * cosStep - C * sinStep, W);
}

// Relative rotations and edge vectors of both halfedges of e from its folds at their present weights.
void turnEdge(SheetPatch& patch, OpenMesh::EdgeHandle e, const EdgeQuadrature& q) {
  const CSheetMesh& mesh = *patch.mesh;
  const auto h = mesh.halfedge_handle(e, 0);
  const auto o = mesh.halfedge_handle(e, 1);
  const Vec3& restA = q.restA;
  const Vec3& restB = q.restB;
  const Mat3& baseAB = q.baseAB;
  const std::vector<EdgeFold>& folds = q.folds;
  const EdgeSteps steps = edgeSteps(folds);
  const Mat3 E = rotationOf(steps.atA) * rotationOf(steps.between) * rotationOf(steps.atB);
  storeRotation(E * baseAB, patch.relativeRotations[h.idx()]);
  storeRotation(E.transpose() * baseAB.transpose(), patch.relativeRotations[o.idx()]);
  // A drag keeps folds whose angle is zero: they turn nothing, as a build leaves them out.
  size_t turning = 0, first = 0;
  for (size_t k = folds.size(); k-- > 0;)
    if (folds[k].weight != 0) ++turning, first = k;
  if (turning == 0) {
    patch.localEdgeVectors[h.idx()] = restA;
    patch.localEdgeVectors[o.idx()] = restB;
    return;
  }
  Vec3 sumA = Vec3::Zero(), sumB = Vec3::Zero();
  if (turning == 1) {
    carryAlongOneFold(q, first, restA, restB, sumA, sumB);
    patch.localEdgeVectors[h.idx()] = sumA;
    patch.localEdgeVectors[o.idx()] = sumB;
    return;
  }
  const size_t count = folds.size();
  for (size_t n = 0; n < q.weights.size(); ++n) {
    const double* shares = q.shares.data() + n * count;
    Vec3 fromA = Vec3::Zero(), fromB = Vec3::Zero();
    for (size_t k = 0; k < count; ++k) {
      const EdgeFold& f = folds[k];
      if (f.weight == 0) continue;
      fromA += f.weight * (shares[k] - f.startA) * f.axis;
      fromB += f.weight * (shares[k] - f.startB) * f.axis;
    }
    // Inside the edge the sharp steps at a are taken and those at b are not.
    sumA += q.weights[n] * turnedBy(steps.atA, turnedBy(Vec3(fromA - steps.atA), restA));
    // b's own frame sees the axes as a's does: the turning is about the fold directions alone.
    sumB += q.weights[n] * turnedBy(Vec3(-steps.atB), turnedBy(Vec3(fromB + steps.atB), restB));
  }
  patch.localEdgeVectors[h.idx()] = sumA;
  patch.localEdgeVectors[o.idx()] = sumB;
}

}  // namespace

double profileFoldAngle(const SheetPatch& patch, int foldId) {
  if (foldId < 0 || foldId >= static_cast<int>(patch.foldAngles.size())) return 0;
  const double scale = foldId < static_cast<int>(patch.meetScales.size()) ? patch.meetScales[foldId] : 1.0;
  return patch.foldAngles[foldId] * scale;
}

void buildProfileTransforms(SheetPatch& patch, RefoldAccuracy accuracy) {
  if (!patch.mesh || !foldProfileCurrent(patch)) return;
  const CSheetMesh& mesh = *patch.mesh;
  std::vector<double>& built = patch.foldTransformInputs.profileAngles;
  const bool everything = accuracy == RefoldAccuracy::Exact || built.empty() ||
                          patch.relativeRotations.size() != mesh.n_halfedges() ||
                          patch.localEdgeVectors.size() != mesh.n_halfedges();
  patch.relativeRotations.resize(mesh.n_halfedges());
  patch.localEdgeVectors.resize(mesh.n_halfedges());
  const int edges = static_cast<int>(mesh.n_edges());
  // A drag keeps the quadrature of every edge it turns: its next position needs only the new angles.
  EdgeQuadratureCache& cache = patch.foldTransformInputs.profileQuadratures;
  // Every edge writes only its own records, so the edges are shared out among the cores.
  if (everything) {
    cache.clear();
    parallelRanges(edges, kEdgesPerRange, [&](int begin, int end) {
      EdgeQuadrature q;
      for (int e = begin; e < end; ++e) {
        const auto h = mesh.halfedge_handle(mesh.edge_handle(e), 0);
        layQuadrature(patch, mesh.from_vertex_handle(h).idx(), mesh.to_vertex_handle(h).idx(), q, false);
        turnEdge(patch, mesh.edge_handle(e), q);
      }
    });
  } else {
    cache.resize(edges);
    parallelRanges(edges, kEdgesPerRange, [&](int begin, int end) {
      for (int e = begin; e < end; ++e) {
        const auto edge = mesh.edge_handle(e);
        const auto h = mesh.halfedge_handle(edge, 0);
        const int a = mesh.from_vertex_handle(h).idx(), b = mesh.to_vertex_handle(h).idx();
        EdgeQuadrature& q = cache[e];
        if (q.kept) {
          bool changed = false;
          for (EdgeFold& f : q.folds) {
            const double weight = profileFoldAngle(patch, f.fold) * f.fade;
            changed = changed || weight != f.weight;
            f.weight = weight;
          }
          if (!changed) continue;
          if (!quadratureServes(q)) layQuadrature(patch, a, b, q, true);
        } else {
          if (!edgeAngleChanged(patch, a, b, built)) continue;
          layQuadrature(patch, a, b, q, true);
          q.kept = true;
        }
        turnEdge(patch, edge, q);
      }
    });
  }
  const int folds = static_cast<int>(patch.foldProfile.sigma.size());
  built.assign(folds, 0.0);
  for (int fold = 0; fold < folds; ++fold) built[fold] = profileFoldAngle(patch, fold);
}

std::array<double, 9> profileSectorRotation(const SheetPatch& patch, int vertex, int current, int next) {
  std::array<double, 9> out = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (!patch.mesh || !foldProfileCurrent(patch)) return out;
  const CSheetMesh& mesh = *patch.mesh;
  const auto hk = mesh.halfedge_handle(current), hn = mesh.halfedge_handle(next);
  const int bk = mesh.to_vertex_handle(hk).idx(), bn = mesh.to_vertex_handle(hn).idx();
  const Vec2& at = mesh.uv(mesh.vertex_handle(vertex));
  const Vec2 bisector = normalizedOrZero(Vec2(normalizedOrZero(Vec2(mesh.uv(mesh.vertex_handle(bk)) - at)) +
                                              normalizedOrZero(Vec2(mesh.uv(mesh.vertex_handle(bn)) - at))));
  std::vector<EdgeFold> alongCurrent, alongNext;
  foldsOfEdge(patch, vertex, bk, alongCurrent);
  foldsOfEdge(patch, vertex, bn, alongNext);
  const FoldProfile& profile = patch.foldProfile;
  // As along an edge: the step of a fold whose line the current halfedge runs along comes first,
  // that of one along the next halfedge last.
  Vec3 atCurrent = Vec3::Zero(), between = Vec3::Zero(), atNext = Vec3::Zero();
  for (int i = profile.start[vertex]; i < profile.start[vertex + 1]; ++i) {
    const FoldCoordinate& c = profile.entries[i];
    const double sigma = profile.sigma[c.fold];
    if (sigma > 0) continue;  // a soft fold's share is one at the vertex, whichever way a piece faces
    const double angle = profileFoldAngle(patch, c.fold);
    if (angle == 0 || !hasFoldDirection(c.direction)) continue;
    // The sector between the two halfedges crosses the fold only where the fold runs: not past its end.
    double fade = foldEndFade(c.past, sigma);
    for (const FoldEnd& end : profile.ends[c.fold])
      if (end.vertex == vertex) fade = bisector.dot(end.outward) > kOnFoldLine ? 0.0 : 1.0;
    if (fade == 0) continue;
    auto share = [&](const std::vector<EdgeFold>& along) {
      for (const EdgeFold& f : along)
        if (f.fold == c.fold) return f.startA;
      return foldPotential(c.across, sigma);
    };
    const Vec3 axis(c.direction.x(), c.direction.y(), 0);
    const double fromShare = share(alongCurrent), toShare = share(alongNext);
    Vec3& turn = fromShare == 0.5 ? atCurrent : toShare == 0.5 ? atNext : between;
    turn += angle * fade * (toShare - fromShare) * axis;
  }
  storeRotation(rotationOf(atCurrent) * rotationOf(between) * rotationOf(atNext), out);
  return out;
}

}  // namespace corvane
