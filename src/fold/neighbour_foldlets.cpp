/*
 * Smooths the fold field by one joint minimisation over the whole mesh. The fields are packed into
 * a vector with two entries per vertex, the minimiser evaluates the edge energy through a callback
 * that gets the patch as context, and the result is unpacked again. The active flags must be set
 * before the minimiser starts, because the callback reads them to decide which edges count.
 */
#include "fold/neighbour_foldlets.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "fold/foldlet_energy.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/angles.h"
#include "params/sheet_params.h"

namespace corvane {

namespace {

void evaluateEdges(int, const double* x, double& f, double* g, void* context) {
  f += neighbourFoldletEnergy(*static_cast<const SheetPatch*>(context), x, g);
}

}  // namespace

double neighbourFoldletEnergy(const SheetPatch& patch, const double* x, double* g) {
  const CSheetMesh& mesh = *patch.mesh;
  double energy = 0;
  for (auto e : mesh.edges()) {
    const auto h = mesh.halfedge_handle(e, 0);
    const int i = mesh.from_vertex_handle(h).idx(), j = mesh.to_vertex_handle(h).idx();
    if (!patch.activeVertices[i] || !patch.activeVertices[j]) continue;
    const double thetaI = x[2 * i], phiI = x[2 * i + 1];
    const double thetaJ = x[2 * j], phiJ = x[2 * j + 1];
    // foldletEnergy wraps only its x0, so the neighbour's direction is brought into [0, pi) here:
    // -30 degrees becomes 150.
    const Foldlet neighbour{thetaJ - kPi * std::floor(thetaJ / kPi), phiJ};
    const FoldletEnergy fe = foldletEnergy(thetaI, phiI, neighbour);
    energy += fe.energy;
    // Vertices on folds add to the energy but get no gradient, so they pull on their neighbours
    // without being pulled.
    if (mesh.vertexFoldId(mesh.vertex_handle(i)) == -1) {
      g[2 * i] += fe.dX0;
      g[2 * i + 1] += fe.dX1;
    }
    if (mesh.vertexFoldId(mesh.vertex_handle(j)) == -1) {
      // The energy depends on the directions only through their difference, hence the opposite
      // sign.
      g[2 * j] -= fe.dX0;
      g[2 * j + 1] += fe.dFoldAngle;
    }
  }
  return energy;
}

void optimizeNeighbourFoldlets(SheetPatch& patch, const SheetParams& params) {
  if (!patch.mesh) return;
  const int vertices = static_cast<int>(patch.mesh->n_vertices());
  LbfgsMinimizer& minimizer = patch.neighbourMinimizer;
  minimizer.n = 2 * vertices;
  minimizer.m = 7;
  minimizer.gradTol = 3e-6;
  minimizer.evaluate = evaluateEdges;

  patch.activeVertices.assign(vertices, false);
  std::vector<double> x(2 * static_cast<size_t>(vertices), 0.0);
  for (int v = 0; v < vertices; ++v) {
    const Vec2& dir = patch.foldDir[v];
    if (dir.x() == 0 || dir.y() == 0) continue;
    patch.activeVertices[v] = true;
    x[2 * v] = foldletDirAngle(dir);
    x[2 * v + 1] = patch.foldAngle[v];
  }
  minimizer.minimize(x.data(), params.innerIter, &patch);
  for (int v = 0; v < vertices; ++v) {
    if (!patch.activeVertices[v]) continue;
    patch.foldAngle[v] = wrapAngle(x[2 * v + 1]);
    patch.foldDir[v] = Vec2(std::cos(x[2 * v]), std::sin(x[2 * v]));
  }
}

}  // namespace corvane
