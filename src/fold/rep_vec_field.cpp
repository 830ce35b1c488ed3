/*
 * Spreads fold directions over the free vertices as doubled angles, in which a direction and its
 * opposite are the same vector. Fold and crossing vertices offer candidates weighted by a Gaussian
 * of the uv distance, and each free vertex blends those it received. halveRepresentationAngles has
 * to follow exactly once to turn the doubled angles into directions, since a second call would
 * halve them again.
 */
#include "fold/rep_vec_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/angles.h"

namespace corvane {

namespace {

struct Candidate {
  double weight;
  // The product of weight and strength pulls on the blended angle, while the weight alone
  // normalises its length.
  double strength;
  double gamma;  // doubled direction angle
};

double plusPiWhenNegative(double angle) { return angle < 0 ? angle + kPi : angle; }

struct RingNeighbour {
  double beta;  // angle of the offset from the crossing vertex, (-pi, pi]
  double width;
};

// The candidate a crossing vertex offers in direction alpha, from the neighbours enclosing it.
Candidate crossingCandidate(const std::vector<RingNeighbour>& ring, double alpha, double weight) {
  const RingNeighbour* k = &ring.back();
  const RingNeighbour* next = &ring.front();
  double a, b;
  // In the sector across the cut at pi, one angle needs a full turn added. With the last neighbour
  // at 150 degrees, the first at -150 and alpha at 170, a is 20 and b is 40.
  if (alpha >= ring.back().beta) {
    a = alpha - ring.back().beta;
    b = ring.front().beta + kTwoPi - alpha;
  } else if (alpha < ring.front().beta) {
    a = alpha + kTwoPi - ring.back().beta;
    b = ring.front().beta - alpha;
  } else {
    // The search needs no bound: the ring is sorted and alpha lies between its first and last
    // angle here.
    size_t i = 0;
    while (!(ring[i].beta <= alpha && alpha < ring[i + 1].beta)) ++i;
    k = &ring[i];
    next = &ring[i + 1];
    a = alpha - k->beta;
    b = next->beta - alpha;
  }
  const double s = a / (a + b);
  const double A = 2 * plusPiWhenNegative(k->beta);
  const double B = 2 * plusPiWhenNegative(next->beta);
  const double sigma = (1 - s) * k->width + s * next->width;
  // rho is the share of neighbour k, from nearness and width: s = 0.25 with widths 1 and 3 gives
  // sigma 1.5 and rho 0.5.
  const double rho = (1 - s) * k->width / sigma;
  double gamma;
  // Here the doubled angle passes a full turn between the neighbours. Those at 150 and -150
  // degrees give A = 300 and B = 60, and equal shares blend 300 and 420 to 360, which becomes 0. A
  // lone neighbour has B = A and also lands here.
  if (B <= A) {
    gamma = rho * A + (1 - rho) * (B + kTwoPi);
    if (gamma >= kTwoPi) gamma -= kTwoPi;
  } else {
    gamma = (1 - rho) * B + rho * A;
  }
  return {2 * weight, sigma, gamma};
}

// Weighted circular mean of the doubled angles, as a vector whose length is the mean weight.
Vec2 blendCandidates(std::vector<Candidate>& candidates) {
  if (candidates.empty()) return Vec2::Zero();
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& x, const Candidate& y) { return x.gamma < y.gamma; });
  const Candidate& first = candidates.front();
  // G is the running mean angle times W, so G / W recovers the mean at each step.
  double W = first.weight * first.strength, S = first.weight, G = first.gamma * W;
  for (size_t k = 1; k < candidates.size(); ++k) {
    const Candidate& c = candidates[k];
    const double h = c.weight * c.strength;
    const double mean = G / W;
    // An angle more than half a turn from the mean is averaged across zero: 10 and 350 degrees of
    // equal weight give (370 + 350) / 2 = 360, not 180.
    if (std::abs(c.gamma - mean) <= kPi)
      G += c.gamma * h;
    else if (c.gamma > mean)
      G = (mean + kTwoPi) * W + c.gamma * h;
    else
      G = mean * W + (c.gamma + kTwoPi) * h;
    W += h;
    S += c.weight;
  }
  return (W / S) * Vec2(std::cos(G / W), std::sin(G / W));
}

}  // namespace

void repVecField(SheetPatch& patch) {
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  // The Gaussian falls to 1/e at ten times mesh.reso.
  const double c = 1.0 / ((10 * mesh.reso) * (10 * mesh.reso));
  patch.foldVertices.clear();
  std::vector<int> freeVertices;
  for (auto v : mesh.vertices()) {
    if (mesh.vertexFoldId(v) == -1) {
      patch.foldDir[v.idx()] = Vec2::Zero();
      freeVertices.push_back(v.idx());
    } else {
      patch.foldVertices.push_back(v.idx());
    }
  }
  std::vector<std::vector<Candidate>> candidates(freeVertices.size());
  // Candidates of zero weight would change nothing but could make the first blend weight zero.
  auto offer = [&](size_t slot, const Candidate& candidate) {
    if (candidate.weight * candidate.strength > 0) candidates[slot].push_back(candidate);
  };
  for (int index : patch.foldVertices) {
    const auto v = mesh.vertex_handle(index);
    const Vec2& p = mesh.uv(v);
    if (mesh.vertexFoldId(v) >= 0) {
      const Vec2& t = mesh.foldTangent(v);
      const double gamma = 2 * plusPiWhenNegative(std::atan2(t.y(), t.x()));
      patch.foldDir[index] = Vec2(std::cos(gamma), std::sin(gamma));
      for (size_t k = 0; k < freeVertices.size(); ++k) {
        const double d2 = (mesh.uv(mesh.vertex_handle(freeVertices[k])) - p).squaredNorm();
        offer(k, {std::exp(-c * d2), 1.0, gamma});
      }
      continue;
    }
    std::vector<RingNeighbour> ring;
    for (auto u : mesh.vv_range(v)) {
      if (mesh.vertexFoldId(u) == -1) continue;
      const Vec2 d = mesh.uv(u) - p;
      // The lower bound on the width keeps sigma, which crossingCandidate divides by, above zero.
      ring.push_back({std::atan2(d.y(), d.x()), std::max(patch.foldWidth[u.idx()], 0.01)});
    }
    if (ring.empty()) continue;
    std::stable_sort(ring.begin(), ring.end(),
                     [](const RingNeighbour& x, const RingNeighbour& y) { return x.beta < y.beta; });
    for (size_t k = 0; k < freeVertices.size(); ++k) {
      const Vec2 d = mesh.uv(mesh.vertex_handle(freeVertices[k])) - p;
      const double w = std::exp(-c * d.squaredNorm());
      // Cuts a crossing's reach at about 30 times mesh.reso.
      if (w <= 0.0001) continue;
      offer(k, crossingCandidate(ring, std::atan2(d.y(), d.x()), w));
    }
  }
  for (size_t k = 0; k < freeVertices.size(); ++k) patch.foldDir[freeVertices[k]] = blendCandidates(candidates[k]);
}

void halveRepresentationAngles(SheetPatch& patch) {
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  for (auto v : mesh.vertices()) {
    // Crossing vertices are skipped because repVecField gives them no doubled angle to halve.
    if (mesh.vertexFoldId(v) == -2) continue;
    Vec2& dir = patch.foldDir[v.idx()];
    double alpha = std::atan2(dir.y(), dir.x());
    // Taking the angle in [0, 2 pi) puts its half in [0, pi): -90 degrees becomes 270, then 135.
    // The vector's length is dropped, and a zero vector comes out as (1, 0).
    if (alpha < 0) alpha += kTwoPi;
    dir = Vec2(std::cos(alpha / 2), std::sin(alpha / 2));
  }
}

}  // namespace corvane
