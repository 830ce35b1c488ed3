/*
 * Spreads the fold angles held at fold vertices over the rest of the sheet by repeated weighted
 * averaging. buildDiffusionStencil works out, from the fold directions and widths, which vertices
 * contribute to each vertex and with what weight, and stores both in the patch. diffuseFoldAngles
 * only applies those lists, so the stencil has to be built first, and again when the mesh,
 * directions or widths change.
 */
#include "fold/angle_diffusion.h"

#include <cmath>
#include <deque>
#include <vector>

#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/progress.h"
#include "params/sheet_params.h"

namespace corvane {

namespace {

constexpr double kTinySigma = 1e-6;

// Scaled to a peak of 1, not to unit area: one s away from m gives about 0.607. A tiny s would
// divide by almost zero, so the curve becomes a yes-or-no test for x being at m.
double gaussian1d(double x, double m, double s) {
  if (s > kTinySigma) return std::exp(-0.5 * ((x - m) / s) * ((x - m) / s));
  return std::abs(x - m) < kTinySigma ? 1.0 : 0.0;
}

// Offset d split along the fold direction t and across it.
struct AxisOffset {
  double along, across;
};
// The across axis is t turned a quarter counterclockwise: with t = (1, 0), the offset (3, 4) gives
// along 3 and across 4.
AxisOffset splitOffset(const Vec2& d, const Vec2& t) { return {d.dot(t), d.dot(Vec2(-t.y(), t.x()))}; }

}  // namespace

double gaussian2d(double x1, double m1, double s1, double x2, double m2, double s2) {
  if (s1 > kTinySigma && s2 > kTinySigma) {
    const double a = (x1 - m1) / s1, b = (x2 - m2) / s2;
    return std::exp(-0.5 * (a * a + b * b));
  }
  // An axis with a tiny sigma admits only points at its mean and leaves the value to the other
  // axis.
  if (s1 <= kTinySigma) return std::abs(x1 - m1) < kTinySigma ? gaussian1d(x2, m2, s2) : 0.0;
  return std::abs(x2 - m2) < kTinySigma ? gaussian1d(x1, m1, s1) : 0.0;
}

void buildDiffusionStencil(SheetPatch& patch) {
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  const size_t vertices = mesh.n_vertices();
  const double sAlong = mesh.patternAnisoLength;
  patch.diffusionNeighbours.assign(vertices, {});
  patch.diffusionWeights.assign(vertices, {});
  // Each vertex heads its own list, before any vertex processed earlier adds itself.
  for (size_t i = 0; i < vertices; ++i) patch.diffusionNeighbours[i].push_back(static_cast<int>(i));
  patch.knownVertices.assign(vertices, false);
  std::vector<int> marked;
  std::deque<OpenMesh::VertexHandle> queue;
  for (auto vi : mesh.vertices()) {
    const int i = vi.idx();
    // Undoes only the marks of the previous vertex, which is cheaper than clearing the whole array
    // for each flood. It stands before the direction check so that a skipped vertex cannot leave
    // marks behind.
    for (int m : marked) patch.knownVertices[m] = false;
    marked.clear();
    const Vec2& t = patch.foldDir[i];
    // Without a direction the ellipse has no axes and would take in the whole sheet.
    if (!hasFoldDirection(t)) continue;
    const Vec2& origin = mesh.uv(vi);
    const double sAcross = patch.foldWidth[i];
    patch.knownVertices[i] = true;
    marked.push_back(i);
    queue.push_back(vi);
    while (!queue.empty()) {
      const auto o = queue.front();
      queue.pop_front();
      for (auto u : mesh.vv_range(o)) {
        if (patch.knownVertices[u.idx()]) continue;
        patch.knownVertices[u.idx()] = true;
        marked.push_back(u.idx());
        const AxisOffset off = splitOffset(mesh.uv(u) - origin, t);
        const double a = off.along / (3 * sAlong), b = off.across / (3 * sAcross);
        // The ellipse reaches three sigmas: with sigmas 2 along and 1 across, the offset (3, 1.5)
        // gives 0.25 + 0.25 and is inside. The negated test also rejects the NaN that 0/0 yields
        // for a zero width. Rejected vertices stay marked but are not queued, so the flood passes
        // only through vertices inside.
        if (!(a * a + b * b < 1)) continue;
        queue.push_back(u);
        // A vertex without a direction keeps its angle to itself: it cannot fold about nothing.
        if (hasFoldDirection(patch.foldDir[u.idx()])) patch.diffusionNeighbours[u.idx()].push_back(i);
      }
    }
  }
  for (int m : marked) patch.knownVertices[m] = false;

  for (auto vt : mesh.vertices()) {
    const auto& list = patch.diffusionNeighbours[vt.idx()];
    auto& weights = patch.diffusionWeights[vt.idx()];
    weights.reserve(list.size());
    double total = 0;
    for (int i : list) {
      // Direction and width are those of the contributing vertex i, as in the flood that put it on
      // this list.
      const AxisOffset off = splitOffset(mesh.uv(mesh.vertex_handle(i)) - mesh.uv(vt), patch.foldDir[i]);
      weights.push_back(gaussian2d(off.across, 0, patch.foldWidth[i], off.along, 0, sAlong));
      total += weights.back();
    }
    // The vertex's own entry has weight 1, so the total is at least 1.
    for (double& w : weights) w /= total;
  }
}

void diffuseFoldAngles(SheetPatch& patch, const SheetParams& params) {
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  const size_t vertices = mesh.n_vertices();
  std::vector<bool> isFree(vertices);
  for (auto v : mesh.vertices()) {
    isFree[v.idx()] = mesh.vertexFoldId(v) == -1;
    // Angles left from an earlier run are cleared, so only fold vertices feed the first pass.
    if (isFree[v.idx()]) patch.foldAngle[v.idx()] = 0;
  }
  const bool stencilFits = patch.diffusionNeighbours.size() == vertices && patch.diffusionWeights.size() == vertices;
  // Each pass reads the old angles and writes here, so the result does not depend on vertex order.
  std::vector<double> next(vertices);
  for (int pass = 0; pass < params.diffuseIter && stencilFits; ++pass) {
    if (loopCancelled("angle diffusion", pass, params.diffuseIter)) break;
    for (size_t i = 0; i < vertices; ++i) {
      const auto& list = patch.diffusionNeighbours[i];
      if (list.empty()) {
        next[i] = patch.foldAngle[i];
        continue;
      }
      double sum = 0;
      for (size_t k = 0; k < list.size(); ++k) sum += patch.diffusionWeights[i][k] * patch.foldAngle[list[k]];
      next[i] = sum;
    }
    // Unless diffuseNotSmooth is set, fold vertices keep their angle and act as constant sources:
    // a free vertex weighting itself and a fold vertex of angle 1 equally goes 0, 0.5, 0.75 and on
    // towards 1.
    for (size_t i = 0; i < vertices; ++i)
      if (params.diffuseNotSmooth || isFree[i]) patch.foldAngle[i] = next[i];
  }
}

}  // namespace corvane
