/*
 * Places the vertices to fit frames that must already be solved: each edge asks its end positions
 * to differ by the vector its two frames predict, and linked pieces of a crossing ask to coincide.
 * The seed is taken out of the unknowns and pinned. The factor stays in the patch with the values
 * it was made from, so a call that changes only the right-hand side does not factorise again.
 */
#include <vector>

#include "fold/deformation_solves.h"
#include "fold/equation_assembly.h"
#include "fold/sheet_patch.h"
#include "fold/variable_layout.h"
#include "mesh/sheet_mesh.h"
#include "numerics/console.h"

namespace corvane {
namespace {

Vec3 toWorld(const VertexFrame& frame, const Vec3& local) {
  return local.x() * frame.t1 + local.y() * frame.t2 + local.z() * frame.n;
}

}  // namespace

bool solvePositions(SheetPatch& patch) {
  if (!patch.mesh) return false;
  CSheetMesh& mesh = *patch.mesh;
  const int vertices = static_cast<int>(mesh.n_vertices());
  const int seed = patch.seedVertex;
  if (seed < 0 || seed >= vertices) {
    console().err("Please specify a fold seed vertex\n");
    return false;
  }
  const int ids = static_cast<int>(patch.positionIndex.size());
  int count = 0;
  for (int id = 0; id < ids; ++id) count = std::max(count, patch.positionIndex[id] + 1);
  const int seedColumn = patch.positionIndex[seed];
  const std::vector<int> renumbered = moveColumnsLast(count, {seedColumn});
  // Just the seed's column is fixed, so it is renumbered to count - 1 and the free ones run from 0
  // to count - 2.
  const int freeCount = count - 1;
  // The seed stays where the layout puts it, so that folding again from any state lands in the same place.
  const Vec3 seedPoint = mesh.basePos(mesh.vertex_handle(seed));
  EquationAssembly equations(patch.positionRows, renumbered, freeCount, {seedPoint});

  for (auto e : mesh.edges()) {
    const auto h = mesh.halfedge_handle(e, 0);
    const auto o = mesh.halfedge_handle(e, 1);
    const int a = patch.halfedgeOwner[h.idx()];
    const int b = patch.halfedgeOwner[o.idx()];
    const double w = mesh.edgeFoldId(e) == -1 ? 1.0 : patch.featureWeight;
    // Each end predicts the edge from its own side, so the difference is twice the vector from b
    // to a. If both frames see a - b as (2, 0, 0), target is (2, 0, 0) - (-2, 0, 0) = (4, 0, 0),
    // and the factor 0.5 below halves it.
    const Vec3 target = toWorld(patch.vertexFrames[b], patch.localEdgeVectors[o.idx()]) -
                        toWorld(patch.vertexFrames[a], patch.localEdgeVectors[h.idx()]);
    equations.begin();
    equations.add(patch.positionIndex[a], w);
    equations.add(patch.positionIndex[b], -w);
    equations.addConstant(-0.5 * w * target);
  }
  for (size_t i = 0; i < patch.crossingCopies.size(); ++i) {
    const std::vector<int>& pieces = patch.crossingCopies[i];
    const size_t J = pieces.size();
    for (size_t k = 0; k < J; ++k) {
      if (!patch.sectorLinks[i][k]) continue;
      equations.begin();
      equations.add(patch.positionIndex[pieces[k]], 1.0);
      equations.add(patch.positionIndex[pieces[(k + 1) % J]], -1.0);
    }
  }

  const bool newStructure = patch.positionSystem.setStructure(freeCount, equations.rows());
  patch.positionSystem.fill(equations.rows());
  const NormalMatrixBuilder& system = patch.positionSystem;
  // The frames enter only the constants, so new fold angles keep the factor, while a new
  // featureWeight can change the values without changing the structure. That is why the values are
  // compared too.
  if (!patch.positionFactorised || newStructure || system.values() != patch.positionFactorValues) {
    patch.positionFactorised = patch.positionSolver.factor(system.rowStarts(), system.columnIndices(), system.values());
    patch.positionFactorValues = system.values();
  }
  Eigen::MatrixXd solution;
  if (!patch.positionFactorised || !patch.positionSolver.solve(system.rhs(), solution)) {
    // Makes the next call factorise again even if the values are the same.
    patch.positionFactorised = false;
    console().err("position solve failed: the position matrix could not be factorised\n");
    return false;
  }

  auto value = [&](int rawColumn) -> Vec3 {
    const int c = renumbered[rawColumn];
    return c < freeCount ? Vec3(solution.row(c).transpose()) : seedPoint;
  };
  for (int v = 0; v < vertices; ++v) {
    const Vec3 p = value(patch.positionIndex[v]);
    mesh.set_point(mesh.vertex_handle(v), OpenMesh::Vec3d(p.x(), p.y(), p.z()));
  }
  // Ids from the vertex count up are extra crossing pieces: with 100 vertices, id 102 goes to
  // copyPositions[2].
  for (int id = vertices; id < ids; ++id) patch.copyPositions[id - vertices] = value(patch.positionIndex[id]);
  return true;
}

}  // namespace corvane
