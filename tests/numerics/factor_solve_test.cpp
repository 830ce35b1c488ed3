/*
 * Checks the triangular solves on a Cholesky factor against independent answers. A generated grid
 * matrix is factorized by CHOLMOD, then the same random right-hand sides go through cholmod_solve
 * and through solveWithFactor, and the results are compared in double and in single precision.
 * Large factors must also be divided into two halves, which the test reads back from the work
 * object passed to each solve. The last test drives the SparseCholesky wrapper instead, with a
 * dense LDLT solve as its reference.
 */
#include "numerics/factor_solve.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <Eigen/SparseCore>
#include <algorithm>
#include <cstring>
#include <vector>

#include "numerics/sparse_cholesky.h"

namespace corvane {
namespace {

// The lower triangle of a 3 x 3 block grid matrix (k x k vertices, each coupled to its four
// neighbours by a block, as the frame equations couple vertex frames), positive definite.
Eigen::SparseMatrix<double, Eigen::ColMajor, int> blockGrid(int k) {
  // Three unknowns per vertex, so k = 24 gives 1728 rows.
  const int n = 3 * k * k;
  std::vector<Eigen::Triplet<double>> entries;
  auto vertex = [k](int i, int j) { return i * k + j; };
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) {
      const int v = vertex(i, j);
      for (int a = 0; a < 3; ++a) {
        // The diagonal dominates, which makes the matrix positive definite: the other entries of a
        // row add up to at most 0.4 within the vertex plus 1.3 for each of four neighbours, 5.6 in
        // all, against at least 8.5 here.
        entries.emplace_back(3 * v + a, 3 * v + a, 8.5 + 0.01 * a);
        for (int b = 0; b < a; ++b) entries.emplace_back(3 * v + a, 3 * v + b, 0.2);
      }
      // Only the next vertex in each direction is visited, with -1 past the border. Its index is
      // larger than v, so the block falls below the diagonal and each coupling is entered once.
      const int neighbours[2] = {j + 1 < k ? vertex(i, j + 1) : -1, i + 1 < k ? vertex(i + 1, j) : -1};
      for (int u : neighbours) {
        if (u < 0) continue;
        // The blocks are not symmetric: a = 2, b = 0 gives 0.2 but a = 0, b = 2 gives -0.2. A
        // solve that mixed up a block and its transpose would therefore give a different answer.
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b) entries.emplace_back(3 * u + a, 3 * v + b, a == b ? -1.0 : 0.1 * (a - b));
      }
    }
  Eigen::SparseMatrix<double, Eigen::ColMajor, int> lower(n, n);
  lower.setFromTriplets(entries.begin(), entries.end());
  lower.makeCompressed();
  return lower;
}

// Owns the CHOLMOD workspace and the factor, but `matrix` only borrows the arrays of `lower`,
// which are read during construction.
struct Factored {
  explicit Factored(const Eigen::SparseMatrix<double, Eigen::ColMajor, int>& lower, int supernodal) {
    SparseCholesky oneBlasThread;  // the wrapper keeps BLAS to one thread, as the system runs it
    cholmod_start(&common);
    common.print = 0;
    // Forces one kind of factor instead of leaving the choice to CHOLMOD, so that a test can cover
    // both.
    common.supernodal = supernodal;
    // Without this a simplicial factor would be left as LDL^T; supernodal ones are LL^T in any
    // case.
    common.final_ll = 1;
    std::memset(&matrix, 0, sizeof(matrix));
    matrix.nrow = matrix.ncol = static_cast<size_t>(lower.rows());
    matrix.nzmax = static_cast<size_t>(lower.nonZeros());
    matrix.p = const_cast<int*>(lower.outerIndexPtr());
    matrix.i = const_cast<int*>(lower.innerIndexPtr());
    matrix.x = const_cast<double*>(lower.valuePtr());
    // A negative stype says that only the lower triangle is stored and the upper one follows by
    // symmetry.
    matrix.stype = -1;
    matrix.itype = CHOLMOD_INT;
    matrix.xtype = CHOLMOD_REAL;
    matrix.dtype = CHOLMOD_DOUBLE;
    matrix.sorted = 1;
    matrix.packed = 1;
    // Analysis fixes the ordering and the pattern, and factorization fills in the values. A matrix
    // that is not positive definite still leaves a non-null factor, with `minor` below n, so the
    // tests check both.
    factor = cholmod_analyze(&matrix, &common);
    if (factor) cholmod_factorize(&matrix, factor, &common);
  }
  ~Factored() {
    // The factor has to go first, since freeing it still uses `common`.
    if (factor) cholmod_free_factor(&factor, &common);
    cholmod_finish(&common);
  }
  // CHOLMOD's own solve, the reference.
  Eigen::MatrixXd solve(const Eigen::MatrixXd& b) {
    // A header over the data of `b`, with no copy: Eigen stores columns one after another, so the
    // leading dimension d is the row count.
    cholmod_dense rhs;
    std::memset(&rhs, 0, sizeof(rhs));
    rhs.nrow = rhs.d = static_cast<size_t>(b.rows());
    rhs.ncol = static_cast<size_t>(b.cols());
    rhs.nzmax = rhs.nrow * rhs.ncol;
    rhs.x = const_cast<double*>(b.data());
    rhs.xtype = CHOLMOD_REAL;
    rhs.dtype = CHOLMOD_DOUBLE;
    cholmod_dense* x = cholmod_solve(CHOLMOD_A, factor, &rhs, &common);
    // Assigning the map to a matrix copies the values, which must happen before x is freed.
    Eigen::MatrixXd result = Eigen::Map<Eigen::MatrixXd>(static_cast<double*>(x->x), b.rows(), b.cols());
    cholmod_free_dense(&x, &common);
    return result;
  }
  cholmod_common common;
  cholmod_sparse matrix;
  cholmod_factor* factor = nullptr;
};

TEST(FactorSolve, SupernodalAndSimplicialFactorsSolveAsCholmodDoesForOneToFourColumns) {
  const auto lower = blockGrid(24);
  for (int supernodal : {CHOLMOD_SIMPLICIAL, CHOLMOD_SUPERNODAL}) {
    Factored f(lower, supernodal);
    ASSERT_NE(f.factor, nullptr);
    ASSERT_EQ(f.factor->minor, f.factor->n);
    ASSERT_EQ(f.factor->is_super != 0, supernodal == CHOLMOD_SUPERNODAL);
    ASSERT_TRUE(canSolveWithFactor(*f.factor));
    FactorSolveWork work;
    for (int columns = 1; columns <= kFactorSolveColumns; ++columns) {
      SCOPED_TRACE(::testing::Message() << "supernodal " << supernodal << ", columns " << columns);
      const Eigen::MatrixXd b = Eigen::MatrixXd::Random(lower.rows(), columns);
      const Eigen::MatrixXd expected = f.solve(b);
      Eigen::MatrixXd x(b.rows(), columns);
      solveWithFactor(*f.factor, static_cast<const double*>(f.factor->x), b.data(), x.data(), columns, work);
      EXPECT_LT((x - expected).cwiseAbs().maxCoeff(), 1e-12 * expected.cwiseAbs().maxCoeff());
      // In place, as the iterations call it.
      Eigen::MatrixXd y = b;
      // Input and output are the same array here. The result must equal the separate-array one bit
      // for bit, so no entry may be overwritten while it is still needed.
      solveWithFactor(*f.factor, static_cast<const double*>(f.factor->x), y.data(), y.data(), columns, work);
      EXPECT_EQ(y, x);
      // The single-precision values: close, not exact.
      const size_t count = f.factor->is_super ? f.factor->xsize : f.factor->nzmax;
      // A supernodal factor stores xsize values and a simplicial one nzmax, so `count` spans the
      // whole array in either case.
      const double* values = static_cast<const double*>(f.factor->x);
      const std::vector<float> single(values, values + count);
      solveWithFactor(*f.factor, single.data(), b.data(), x.data(), columns, work);
      const double error = (x - expected).cwiseAbs().maxCoeff() / expected.cwiseAbs().maxCoeff();
      EXPECT_LT(error, 1e-5);
      EXPECT_GT(error, 0.0);
    }
  }
}

// Two block grids that share no entry: a factor whose elimination tree is a forest.
Eigen::SparseMatrix<double, Eigen::ColMajor, int> twoBlockGrids(int k) {
  const auto one = blockGrid(k);
  const int n = static_cast<int>(one.rows());
  std::vector<Eigen::Triplet<double>> entries;
  // The second copy is shifted by n in both rows and columns, which keeps its entries in the lower
  // triangle and leaves the block between the copies empty.
  for (int copy = 0; copy < 2; ++copy)
    for (int c = 0; c < one.outerSize(); ++c)
      for (Eigen::SparseMatrix<double, Eigen::ColMajor, int>::InnerIterator it(one, c); it; ++it)
        entries.emplace_back(copy * n + it.row(), copy * n + it.col(), it.value());
  Eigen::SparseMatrix<double, Eigen::ColMajor, int> lower(2 * n, 2 * n);
  lower.setFromTriplets(entries.begin(), entries.end());
  lower.makeCompressed();
  return lower;
}

TEST(FactorSolve, LargeSupernodalFactorsAreSolvedInTwoHalvesAsCholmodSolves) {
  struct Case {
    const char* name;
    Eigen::SparseMatrix<double, Eigen::ColMajor, int> lower;
  };
  // These have 3 * 44 * 44 = 5808 and 2 * 3 * 32 * 32 = 6144 unknowns, and both must be large
  // enough for the solve to set `split`; smaller grids may fail the assertion below.
  const Case cases[] = {{"one grid", blockGrid(44)}, {"two grids", twoBlockGrids(32)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Factored f(c.lower, CHOLMOD_SUPERNODAL);
    ASSERT_NE(f.factor, nullptr);
    ASSERT_EQ(f.factor->minor, f.factor->n);
    FactorSolveWork work;
    for (int columns = 1; columns <= kFactorSolveColumns; ++columns) {
      SCOPED_TRACE(columns);
      const Eigen::MatrixXd b = Eigen::MatrixXd::Random(c.lower.rows(), columns);
      const Eigen::MatrixXd expected = f.solve(b);
      Eigen::MatrixXd x(b.rows(), columns), again(b.rows(), columns);
      solveWithFactor(*f.factor, static_cast<const double*>(f.factor->x), b.data(), x.data(), columns, work);
      ASSERT_TRUE(work.split);
      EXPECT_LT((x - expected).cwiseAbs().maxCoeff(), 1e-12 * expected.cwiseAbs().maxCoeff());
      // Repeating the solve with the same work object must reproduce every bit, so nothing left
      // over from the earlier call may affect the answer.
      solveWithFactor(*f.factor, static_cast<const double*>(f.factor->x), b.data(), again.data(), columns, work);
      EXPECT_EQ(again, x);
    }
    // Every supernode in exactly one half or above them.
    std::vector<int> seen(f.factor->nsuper, 0);
    // Each range includes its last supernode. A count of 0 would mean a supernode is skipped, and
    // 2 that it is handled twice.
    for (const auto& half : work.halves)
      for (const auto& [first, last] : half.subtrees)
        for (int s = first; s <= last; ++s) ++seen[s];
    for (int s : work.above) ++seen[s];
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(seen.size()));
    EXPECT_FALSE(work.halves[0].subtrees.empty());
    EXPECT_FALSE(work.halves[1].subtrees.empty());
  }
}

TEST(FactorSolve, SparseCholeskySolvesApproximatelyWithinSinglePrecisionAndExactlyAfterEachFactor) {
  auto lower = blockGrid(12);
  SparseCholesky cholesky;
  // The loop below changes the values in place and does not call this again, so the wrapper has to
  // see them through these pointers.
  cholesky.setMatrix(static_cast<int>(lower.rows()), lower.outerIndexPtr(), lower.innerIndexPtr(), lower.valuePtr(),
                     true);
  ASSERT_TRUE(cholesky.analyse(SparseCholesky::Method::Llt));
  const Eigen::MatrixXd b = Eigen::MatrixXd::Random(lower.rows(), 3);
  // A full symmetric copy taken before any scaling, so it keeps the original values.
  const Eigen::MatrixXd dense = Eigen::MatrixXd(lower).selfadjointView<Eigen::Lower>();
  // The factors accumulate in `lower`, while the reference uses `scale * dense`. They agree only
  // because the first factor is 1: after the second pass both are 3 times the original.
  for (double scale : {1.0, 3.0}) {
    SCOPED_TRACE(scale);
    // New values: the single-precision copy must follow them.
    for (int k = 0; k < lower.nonZeros(); ++k) lower.valuePtr()[k] *= scale;
    // The pattern has not changed, so one analysis serves both passes.
    ASSERT_TRUE(cholesky.factorize());
    const Eigen::MatrixXd expected = (scale * dense).ldlt().solve(b);
    Eigen::MatrixXd exact(b.rows(), 3), approximate(b.rows(), 3);
    ASSERT_TRUE(cholesky.solve(b.data(), exact.data(), 3));
    ASSERT_TRUE(cholesky.solveApproximately(b.data(), approximate.data(), 3));
    EXPECT_LT((exact - expected).cwiseAbs().maxCoeff(), 1e-12 * expected.cwiseAbs().maxCoeff());
    EXPECT_LT((approximate - expected).cwiseAbs().maxCoeff(), 1e-5 * expected.cwiseAbs().maxCoeff());
  }
}

}  // namespace
}  // namespace corvane
