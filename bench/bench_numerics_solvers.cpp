// Sparse solver timings: LinearSolver against bare CHOLMOD and Eigen's simplicial LDL^T on a mesh
// Laplacian, and the phased solver on frame-like matrices with dense 3 x 3 blocks per edge.

#include <benchmark/benchmark.h>
#include <cholmod.h>

#include <Eigen/SparseCholesky>
#include <algorithm>
#include <vector>

#include "numerics/console.h"
#include "numerics/linear_solver.h"
#include "numerics/phased_cholesky_solver.h"
#include "numerics/sparse_conversion.h"

namespace corvane {
namespace {

// Drops console output, so that printing does not enter the solver timings.
class NullSink : public ConsoleSink {
 public:
  void write(ConsoleStream, std::string_view) override {}
};

// Edges of a side x side grid of vertices, each square split by a diagonal.
std::vector<std::pair<int, int>> gridEdges(int side) {
  std::vector<std::pair<int, int>> edges;
  auto id = [side](int i, int j) { return j * side + i; };
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      // Each vertex adds only its edges to the right, upwards and along the diagonal, so no edge
      // appears twice, and the tests drop those that would leave the grid. A side of 3 gives 6 + 6
      // + 4 = 16 edges.
      if (i + 1 < side) edges.emplace_back(id(i, j), id(i + 1, j));
      if (j + 1 < side) edges.emplace_back(id(i, j), id(i, j + 1));
      if (i + 1 < side && j + 1 < side) edges.emplace_back(id(i, j), id(i + 1, j + 1));
    }
  return edges;
}

// Mesh Laplacian (unit edge weights) plus a small diagonal.
SparseMatrix meshLaplacian(int side) {
  std::vector<Eigen::Triplet<double>> t;
  // A Laplacian alone is singular, since a constant vector gives zero. This small diagonal makes
  // the matrix positive definite, which the Cholesky factorisations need.
  for (int v = 0; v < side * side; ++v) t.emplace_back(v, v, 1e-3);
  for (auto [a, b] : gridEdges(side)) {
    t.emplace_back(a, a, 1.0);
    t.emplace_back(b, b, 1.0);
    t.emplace_back(a, b, -1.0);
    t.emplace_back(b, a, -1.0);
  }
  SparseMatrix m(side * side, side * side);
  // setFromTriplets adds up entries at the same place, so an inner vertex with six edges gets 6 +
  // 0.001 on the diagonal.
  m.setFromTriplets(t.begin(), t.end());
  return m;
}

// Block Laplacian with 3 unknowns per vertex: a symmetric positive definite 3 x 3 block per
// edge, plus a small diagonal. `scale` varies the values over the same pattern.
SparseMatrix frameMatrix(int side, double scale) {
  std::vector<Eigen::Triplet<double>> t;
  const int n = 3 * side * side;
  for (int k = 0; k < n; ++k) t.emplace_back(k, k, 1e-3);
  int e = 0;
  for (auto [a, b] : gridEdges(side)) {
    Eigen::Matrix3d block = Eigen::Matrix3d::Identity() * (1.0 + scale);
    // Runs through seven values from -0.1 to 0.1: edge 0 gives -0.1, edge 3 gives 0, edge 6 gives
    // 0.1. They are small against the diagonal of at least 1, so the block stays positive definite
    // for a scale of 0 or more. They do not depend on scale, which changes only the block's
    // diagonal.
    const double off = 0.1 * ((e++ % 7) - 3) / 3.0;
    block(0, 1) = block(1, 0) = off;
    block(1, 2) = block(2, 1) = -off;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        // The block is added at both end vertices and subtracted between them, so an edge
        // contributes energy only from the difference of its two vertices' unknowns. As the block
        // is symmetric, so is the whole matrix.
        t.emplace_back(3 * a + r, 3 * a + c, block(r, c));
        t.emplace_back(3 * b + r, 3 * b + c, block(r, c));
        t.emplace_back(3 * a + r, 3 * b + c, -block(r, c));
        t.emplace_back(3 * b + r, 3 * a + c, -block(r, c));
      }
  }
  SparseMatrix m(n, n);
  m.setFromTriplets(t.begin(), t.end());
  return m;
}

// Keeps the diagonal and what lies above it; by symmetry this half determines the matrix.
RowSparseMatrix upperRows(const SparseMatrix& m) { return RowSparseMatrix(m.triangularView<Eigen::Upper>()); }

// The machine is shared: the fastest repetition is the figure to compare.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

constexpr int kLaplacianSide = 317;  // 100,489 unknowns

void BM_LinearSolverFactorAndThreeSolves(benchmark::State& state) {
  const CcsArrays ccs = lowerCcs(meshLaplacian(kLaplacianSide));
  const Eigen::MatrixXd b = Eigen::MatrixXd::Random(kLaplacianSide * kLaplacianSide, 3);
  NullSink sink;
  ConsoleSink* previous = console().setSink(&sink);
  LinearSolver solver;
  Eigen::VectorXd x;
  for (auto _ : state) {
    solver.factor(ccs.colStarts, ccs.rowIndices, ccs.values);
    // Solves one column at a time, as the CHOLMOD and Eigen benchmarks do, so that the three
    // compare like with like.
    for (int k = 0; k < 3; ++k) solver.solve(Eigen::VectorXd(b.col(k)), x);
    benchmark::DoNotOptimize(x.data());
  }
  // The sink is a local object, so the console must be given its old one back before this function
  // returns.
  console().setSink(previous);
}
// The "min" figure is reported only when the benchmark is run with repetitions.
BENCHMARK(BM_LinearSolverFactorAndThreeSolves)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->ComputeStatistics("min", fastest);

// Argument: CHOLMOD's supernodal switch.
void BM_BareCholmodFactorAndThreeSolves(benchmark::State& state) {
  CcsArrays ccs = lowerCcs(meshLaplacian(kLaplacianSide));
  const int n = kLaplacianSide * kLaplacianSide;
  const Eigen::MatrixXd b = Eigen::MatrixXd::Random(n, 3);
  cholmod_common c;
  cholmod_start(&c);
  // Only a view of the arrays in ccs, which must outlive it; it is therefore never freed through
  // CHOLMOD. The braces zero the fields not set below.
  cholmod_sparse a{};
  a.nrow = a.ncol = n;
  a.nzmax = ccs.values.size();
  a.p = ccs.colStarts.data();
  a.i = ccs.rowIndices.data();
  a.x = ccs.values.data();
  // Negative means that only the lower triangle is stored and the upper one is implied, in keeping
  // with lowerCcs.
  a.stype = -1;
  a.itype = CHOLMOD_INT;
  a.xtype = CHOLMOD_REAL;
  a.dtype = CHOLMOD_DOUBLE;
  a.sorted = 1;
  // Packed columns end where the next one starts, so no separate array of column counts is needed.
  a.packed = 1;
  for (auto _ : state) {
    c.supernodal = static_cast<int>(state.range(0));
    // Asks for the factor to be left as LL^T and not LDL^T.
    c.final_ll = 1;
    // Analysis is repeated in each pass, so the time covers ordering, factorisation and three
    // solves.
    cholmod_factor* l = cholmod_analyze(&a, &c);
    cholmod_factorize(&a, l, &c);
    for (int k = 0; k < 3; ++k) {
      cholmod_dense* rhs = cholmod_allocate_dense(n, 1, n, CHOLMOD_REAL, &c);
      std::copy(b.col(k).data(), b.col(k).data() + n, static_cast<double*>(rhs->x));
      cholmod_dense* x = cholmod_solve(CHOLMOD_A, l, rhs, &c);
      benchmark::DoNotOptimize(x->x);
      // Solution and right-hand side are allocated by CHOLMOD for each solve and must be freed
      // with the same common object, before cholmod_finish.
      cholmod_free_dense(&x, &c);
      cholmod_free_dense(&rhs, &c);
    }
    cholmod_free_factor(&l, &c);
  }
  cholmod_finish(&c);
}
BENCHMARK(BM_BareCholmodFactorAndThreeSolves)
    ->Arg(CHOLMOD_SUPERNODAL)
    ->Arg(CHOLMOD_SIMPLICIAL)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->ComputeStatistics("min", fastest);

void BM_EigenSimplicialLdltFactorAndThreeSolves(benchmark::State& state) {
  const SparseMatrix a = meshLaplacian(kLaplacianSide);
  const Eigen::MatrixXd b = Eigen::MatrixXd::Random(a.rows(), 3);
  Eigen::VectorXd x;
  for (auto _ : state) {
    // This constructor both analyses and factorises. It is given the full matrix, of which
    // SimplicialLDLT reads the lower triangle by default.
    Eigen::SimplicialLDLT<SparseMatrix> ldlt(a);
    for (int k = 0; k < 3; ++k) x = ldlt.solve(b.col(k));
    benchmark::DoNotOptimize(x.data());
  }
}
BENCHMARK(BM_EigenSimplicialLdltFactorAndThreeSolves)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->ComputeStatistics("min", fastest);

// Fresh pattern each time: init, analyse, factor.
void BM_PhasedAnalyseAndFactor(benchmark::State& state) {
  const RowSparseMatrix upper = upperRows(frameMatrix(static_cast<int>(state.range(0)), 0.0));
  for (auto _ : state) {
    // A new solver in each pass, so no earlier analysis can be reused. init comes first because it
    // supplies the matrix that the other two phases work on.
    PhasedCholeskySolver solver;
    solver.init(upper);
    solver.analyse();
    benchmark::DoNotOptimize(solver.factor());
  }
}
BENCHMARK(BM_PhasedAnalyseAndFactor)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->ComputeStatistics("min", fastest);

// Same pattern, new values: refreshValues and factor only.
void BM_PhasedRefreshAndFactor(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const RowSparseMatrix first = upperRows(frameMatrix(side, 0.0));
  const RowSparseMatrix second = upperRows(frameMatrix(side, 0.5));
  PhasedCholeskySolver solver;
  solver.init(first);
  // Done once, outside the loop: it stays valid because both matrices have the same pattern.
  solver.analyse();
  bool flip = false;
  for (auto _ : state) {
    // flip starts false, so the first pass loads second, the next first, and so on; each refresh
    // thus brings values other than those held.
    solver.refreshValues((flip = !flip) ? second : first);
    benchmark::DoNotOptimize(solver.factor());
  }
  // Takes nonZeros as the count of one triangle with its diagonal: doubling it counts the diagonal
  // twice, so size is taken off once. For side 100, 2 * 326,409 - 30,000 = 622,818.
  state.counters["nnz"] = 2.0 * solver.nonZeros() - solver.size();
}
BENCHMARK(BM_PhasedRefreshAndFactor)
    ->Arg(100)
    ->Arg(317)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->ComputeStatistics("min", fastest);

void BM_EigenSimplicialLdltFrameFactor(benchmark::State& state) {
  const SparseMatrix a = frameMatrix(static_cast<int>(state.range(0)), 0.0);
  Eigen::SimplicialLDLT<SparseMatrix> ldlt;
  // The pattern is analysed before the loop, so only the numeric factorisation is timed, to set
  // beside the refresh-and-factor benchmark.
  ldlt.analyzePattern(a);
  for (auto _ : state) {
    ldlt.factorize(a);
    benchmark::DoNotOptimize(ldlt.info());
  }
}
BENCHMARK(BM_EigenSimplicialLdltFrameFactor)
    ->Arg(100)
    ->Arg(317)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->ComputeStatistics("min", fastest);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
