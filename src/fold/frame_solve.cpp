#include <cmath>
#include <vector>

#include "fold/deformation_solves.h"
#include "fold/equation_assembly.h"
#include "fold/frame_orthonormal.h"
#include "fold/sheet_patch.h"
#include "fold/variable_layout.h"
#include "mesh/sheet_mesh.h"
#include "numerics/console.h"
#include "numerics/vector_ops.h"

namespace corvane {
namespace {

// A drag's frames: an error estimate within this share of the largest unknown in every unknown
// (the positions integrate the frames' errors over the sheet, so a norm over all unknowns would let
// large sheets stray), else an exact solve. Where soft folds cross at large angles the least-squares
// frames shrink to a tenth and less, and there the same absolute error turns them further: at 1e-4
// a patch of 40 vertices at 30k landed 4e-4 of the side from the exact fold (3e-3 at 10k), at 3e-5
// every drag position from 1k to 100k lies within 4e-6. The factor ages as the drag goes on and the
// iterations grow; once they pass kDragRefactorAfter the current values are factorised on another
// core, which costs about as much as eight iterations, while the drag goes on with the old factor.
constexpr double kDragTolerance = 3e-5;
constexpr int kDragIterations = 8;
constexpr int kDragRefactorAfter = 3;

double edgeWeight(const SheetPatch& patch, OpenMesh::HalfedgeHandle h) {
  return patch.mesh->edgeFoldId(patch.mesh->edge_handle(h)) == -1 ? 1.0 : patch.featureWeight;
}

// w (X[k][0] t1[a] + X[k][1] t2[a] + X[k][2] s_a n[a]) - w s_b^(k) F_b[k] = 0 for k = 0, 1, 2.
void addRotationEquations(EquationAssembly& equations, const FrameColumns& a, const FrameColumns& b,
                          const std::array<double, 9>& X, double w) {
  for (int k = 0; k < 3; ++k) {
    equations.begin();
    // The third unknown is normalSign times the frame's normal, so multiplying by the sign again
    // gives the normal itself. This needs a sign of 1 or -1.
    for (int m = 0; m < 3; ++m) equations.add(a.column[m], w * X[3 * k + m] * (m == 2 ? a.normalSign : 1.0));
    equations.add(b.column[k], -w * (k == 2 ? b.normalSign : 1.0));
  }
}

}  // namespace

bool solveFrames(SheetPatch& patch, RefoldAccuracy accuracy) {
  if (!patch.mesh) return false;
  const CSheetMesh& mesh = *patch.mesh;
  const int seed = patch.seedVertex;
  if (seed < 0 || seed >= static_cast<int>(mesh.n_vertices())) {
    console().err("Please specify a fold seed vertex\n");
    return false;
  }
  const int ids = static_cast<int>(patch.vertexFrames.size());
  std::vector<FrameColumns> columns(ids);
  int count = 0;
  for (int id = 0; id < ids; ++id) {
    columns[id] = frameColumns(patch, id);
    for (int c : columns[id].column) count = std::max(count, c + 1);
  }
  const FrameColumns& seedColumns = columns[seed];
  const VertexFrame& seedFrame = patch.vertexFrames[seed];
  const std::vector<int> fixed(seedColumns.column.begin(), seedColumns.column.end());
  std::vector<Vec3> fixedValues(3, Vec3::Zero());
  const std::vector<int> renumbered = moveColumnsLast(count, fixed);
  int freeCount = count;
  for (int m = 0; m < 3; ++m) {
    const int solveColumn = renumbered[seedColumns.column[m]];
    freeCount = std::min(freeCount, solveColumn);
  }
  const Vec3 seedValues[3] = {seedFrame.t1, seedFrame.t2, seedColumns.normalSign * seedFrame.n};
  for (int m = 0; m < 3; ++m) fixedValues[renumbered[seedColumns.column[m]] - freeCount] = seedValues[m];

  EquationAssembly equations(patch.frameRows, renumbered, freeCount, fixedValues);
  for (auto h : mesh.halfedges()) {
    const int a = patch.halfedgeOwner[h.idx()];
    const int b = patch.halfedgeOwner[mesh.opposite_halfedge_handle(h).idx()];
    addRotationEquations(equations, columns[a], columns[b], patch.relativeRotations[h.idx()], edgeWeight(patch, h));
  }
  for (size_t i = 0; i < patch.crossingCopies.size(); ++i) {
    const std::vector<int>& pieces = patch.crossingCopies[i];
    std::vector<OpenMesh::HalfedgeHandle> outgoing;
    for (auto h : mesh.voh_range(mesh.vertex_handle(pieces[0]))) outgoing.push_back(h);
    const size_t J = pieces.size();
    for (size_t k = 0; k < J; ++k) {
      if (!patch.sectorLinks[i][k]) continue;
      addRotationEquations(equations, columns[pieces[k]], columns[pieces[(k + 1) % J]], patch.sectorRotations[i][k],
                           edgeWeight(patch, outgoing[k]));
    }
  }

  // The structure (and with it the symbolic analysis) is kept as long as the equations keep their
  // columns, which a rebuilt layout usually does; only the values are refilled.
  const bool newStructure = patch.frameSystem.setStructure(freeCount, equations.rows());
  // A drag changes the rows of the edges its folds reach; the release sums every row afresh.
  if (accuracy == RefoldAccuracy::Drag && !newStructure)
    patch.frameSystem.update(equations.rows());
  else
    patch.frameSystem.fill(equations.rows());
  const NormalMatrixBuilder& system = patch.frameSystem;
  PhasedCholeskySolver& solver = patch.frameSolver;
  Eigen::MatrixXd& solution = patch.frameSolution;
  Eigen::MatrixXd last = std::move(solution);
  const bool kept = !newStructure && solver.isAnalysed() && solver.refreshValues(system.values());
  bool ok = false;
  if (kept && accuracy == RefoldAccuracy::Drag && solver.hasFactor() && last.rows() == freeCount) {
    // A parabola through the last three solutions, as far as it serves in the matrix's energy: a
    // line leaves the second-order error of turning frames, a few iterations' worth at 10k vertices.
    std::vector<const Eigen::MatrixXd*> earlier = {&last};
    for (const Eigen::MatrixXd& before : patch.earlierFrameSolutions)
      if (before.rows() == freeCount) earlier.push_back(&before);
    Eigen::MatrixXd product;
    solution = solver.bestStart(earlier, system.rhs(), &product);
    const int iterations = solver.refine(system.rhs(), solution, kDragTolerance, kDragIterations, &product);
    ok = iterations >= 0;
    if (ok && iterations > kDragRefactorAfter) solver.factorInBackground();
  }
  if (!ok)
    ok = (kept || (solver.init(system.rowStarts(), system.columnIndices(), system.values()) && solver.analyse())) &&
         solver.factor() && solver.solve(system.rhs(), solution);
  patch.frameFactorised = ok;
  std::vector<Eigen::MatrixXd>& earlier = patch.earlierFrameSolutions;
  if (!ok) {
    earlier.clear();
    solution.resize(0, 0);
    console().err("frame solve failed: the frame matrix could not be factorised\n");
    return false;
  }
  // An exact solve (a drag's release) starts the extrapolation afresh: it usually solves the angle
  // of the drag's last position again, and a parabola through two solutions of one angle follows
  // the drag's rounding (at 3k vertices the next drag position then landed 4e-3 of the side away).
  if (accuracy == RefoldAccuracy::Exact) {
    earlier.clear();
  } else {
    earlier.insert(earlier.begin(), std::move(last));
    if (earlier.size() > 2) earlier.pop_back();
  }

  auto value = [&](int rawColumn) -> Vec3 {
    const int c = renumbered[rawColumn];
    return c < freeCount ? Vec3(solution.row(c).transpose()) : fixedValues[c - freeCount];
  };
  // A frame turns its vertex's base frame: right-handed with it, unless its normal is the opposite
  // of the unknowns it shares (a seam sewn with opposite normals).
  std::vector<int> vertexOf(ids);
  for (int id = 0; id < ids; ++id) vertexOf[id] = id;
  for (const std::vector<int>& pieces : patch.crossingCopies)
    for (size_t k = 1; k < pieces.size(); ++k) vertexOf[pieces[k]] = pieces[0];
  for (int id = 0; id < ids; ++id) {
    VertexFrame& frame = patch.vertexFrames[id];
    if (id != seed) {
      frame.t1 = value(columns[id].column[0]);
      frame.t2 = value(columns[id].column[1]);
      frame.n = columns[id].normalSign * value(columns[id].column[2]);
    }
    const auto v = mesh.vertex_handle(vertexOf[id]);
    const bool rightBase = mesh.baseU(v).cross(mesh.baseV(v)).dot(mesh.baseNormal(v)) > 0;
    orthonormaliseFrame(frame, rightBase && columns[id].normalSign > 0);
  }
  return true;
}

}  // namespace corvane
