/*
 * Treats fold directions as lines without a sign, so angles half a turn apart count as equal.
 * Propagation seeds the angles from the fold tangents and records which vertices are fixed;
 * smoothing then relaxes the rest and writes foldDir. Run propagation first, because smoothing
 * starts from its angles and holds only the vertices it listed.
 */
#include "fold/direction_field.h"

#include <cmath>
#include <deque>
#include <numbers>

#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/angles.h"
#include "params/sheet_params.h"

namespace corvane {

namespace {

struct FieldContext {
  const SheetPatch* patch;
  bool uniform;
};

// Adds to f and g instead of assigning them, so both must be zero on entry.
void evaluateField(int, const double* x, double& f, double* g, void* context) {
  const auto& c = *static_cast<const FieldContext*>(context);
  f += directionFieldEnergy(*c.patch, c.uniform, x, g);
}

}  // namespace

void propagateDirections(SheetPatch& patch) {
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  const size_t vertices = mesh.n_vertices();
  patch.knownVertices.assign(vertices, false);
  // Resizing keeps earlier angles, which vertices out of reach of any fold retain; new entries
  // start at 0.
  patch.dirAngleField.resize(vertices, 0.0);
  patch.foldVertices.clear();
  std::deque<OpenMesh::VertexHandle> queue;
  for (auto v : mesh.vertices()) {
    if (mesh.vertexFoldId(v) == -1) continue;
    const Vec2& t = mesh.foldTangent(v);
    const double angle = std::atan2(t.y(), t.x());
    patch.dirAngleField[v.idx()] = angle < 0 ? angle + kTwoPi : angle;
    patch.knownVertices[v.idx()] = true;
    queue.push_back(v);
    patch.foldVertices.push_back(v.idx());
  }
  while (!queue.empty()) {
    const auto o = queue.front();
    queue.pop_front();
    for (auto u : mesh.vv_range(o)) {
      if (patch.knownVertices[u.idx()]) continue;
      patch.dirAngleField[u.idx()] = patch.dirAngleField[o.idx()];
      // Marking on entry to the queue, not on removal, lets a vertex be queued only once.
      patch.knownVertices[u.idx()] = true;
      queue.push_back(u);
    }
  }
}

double directionFieldEnergy(const SheetPatch& patch, bool uniform, const double* x, double* g) {
  const CSheetMesh& mesh = *patch.mesh;
  double energy = 0;
  for (auto e : mesh.edges()) {
    const auto h = mesh.halfedge_handle(e, 0);
    const auto a = mesh.from_vertex_handle(h), b = mesh.to_vertex_handle(h);
    const bool bothFree = mesh.vertexFoldId(a) == -1 && mesh.vertexFoldId(b) == -1;
    const double w = uniform || bothFree ? 1.0 : 100.0;
    const double delta = x[a.idx()] - x[b.idx()];
    // Differences of 0 and pi both give -w/2, the minimum, while pi/2 gives the maximum +w/2. The
    // slope vanishes at pi/2 too, so a good starting field matters.
    energy -= 0.5 * w * std::cos(2 * delta);
    const double slope = w * std::sin(2 * delta);
    g[a.idx()] += slope;
    g[b.idx()] -= slope;
  }
  // With zero gradient here, the minimiser's steps have no component at fold vertices and their
  // angles stay put.
  for (int v : patch.foldVertices) g[v] = 0;
  return energy;
}

void smoothDirectionField(SheetPatch& patch, const SheetParams& params) {
  if (!patch.mesh) return;
  const int vertices = static_cast<int>(patch.mesh->n_vertices());
  patch.dirAngleField.resize(vertices, 0.0);
  LbfgsMinimizer& minimizer = patch.fieldMinimizer;
  minimizer.n = vertices;
  minimizer.m = 7;
  minimizer.gradTol = vertices * 3e-6;
  minimizer.verbose = false;
  minimizer.evaluate = evaluateField;
  FieldContext context{&patch, params.UniformField != 0};
  minimizer.minimize(patch.dirAngleField.data(), params.innerIter, &context);
  for (int v = 0; v < vertices; ++v) {
    double& theta = patch.dirAngleField[v];
    // An angle of -pi/2 wraps to 3 pi/2 and ends as 5 pi/2, so foldDir is (0, 1), opposite to the
    // angle's original direction but on the same line. foldDir must already have an entry per
    // vertex.
    theta = theta - kTwoPi * std::floor(theta / kTwoPi) + std::numbers::pi;
    patch.foldDir[v] = Vec2(std::cos(theta), std::sin(theta));
  }
}

}  // namespace corvane
