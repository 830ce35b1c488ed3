/*
 * Factors small symmetric matrices and checks solutions, console messages and the state left
 * behind by a failure. Matrices are built dense or as a grid Laplacian, turned into column arrays
 * of the lower triangle by factorMatrix, and solved against right-hand sides whose answer is known
 * or can be checked by multiplying back. A successful factor must come before solve, and a failed
 * one leaves nothing to solve with. The number of factor calls is shared by all solvers, so tests
 * compare it with its value just before.
 */
#include "numerics/linear_solver.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <string>

#include "numerics/sparse_conversion.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;

// Zeros of the dense matrix are not stored, so the sparse pattern follows the values.
SparseMatrix fromDense(const Eigen::MatrixXd& dense) { return dense.sparseView(); }

// Graph Laplacian of a w x h grid of vertices (4-neighbours) plus `shift` on the diagonal.
SparseMatrix gridLaplacian(int w, int h, double shift) {
  std::vector<Eigen::Triplet<double>> triplets;
  auto id = [w](int i, int j) { return j * w + i; };
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Without the shift the rows sum to zero and the matrix is singular; a positive shift makes
      // it positive definite. Entries at the same place are summed by setFromTriplets: with shift
      // 1 on a 3 x 3 grid a corner gets 1 + 2 = 3 on its diagonal and the centre 1 + 4 = 5.
      triplets.emplace_back(id(i, j), id(i, j), shift);
      // Looking just right and up visits an edge once, from one of its ends; looking all four ways
      // would count it twice.
      const int neighbours[2][2] = {{i + 1, j}, {i, j + 1}};
      for (const auto& nb : neighbours) {
        if (nb[0] >= w || nb[1] >= h) continue;
        const int a = id(i, j), b = id(nb[0], nb[1]);
        triplets.emplace_back(a, a, 1.0);
        triplets.emplace_back(b, b, 1.0);
        triplets.emplace_back(a, b, -1.0);
        triplets.emplace_back(b, a, -1.0);
      }
    }
  SparseMatrix m(w * h, w * h);
  m.setFromTriplets(triplets.begin(), triplets.end());
  return m;
}

bool factorMatrix(LinearSolver& solver, const SparseMatrix& a) {
  // Only one triangle is handed over, as the solver takes the matrix to be symmetric.
  const CcsArrays ccs = lowerCcs(a);
  return solver.factor(ccs.colStarts, ccs.rowIndices, ccs.values);
}

struct SpdCase {
  std::string name;
  SparseMatrix matrix;
};

class LinearSolverSpd : public ::testing::TestWithParam<SpdCase> {};

TEST_P(LinearSolverSpd, ColumnOfMatrixSolvesToUnitVector) {
  const SparseMatrix& a = GetParam().matrix;
  ConsoleCapture capture;
  LinearSolver solver;
  ASSERT_TRUE(factorMatrix(solver, a));
  EXPECT_FALSE(solver.isLdlt());
  EXPECT_EQ(capture.err(), "");
  const Eigen::MatrixXd dense(a);
  for (int col : {0, static_cast<int>(a.cols()) / 2, static_cast<int>(a.cols()) - 1}) {
    SCOPED_TRACE(col);
    Eigen::VectorXd x;
    // The right-hand side is the matrix times a unit vector, so the exact solution is that unit
    // vector and no second solver is needed for comparison.
    ASSERT_TRUE(solver.solve(Eigen::VectorXd(dense.col(col)), x));
    EXPECT_LT((x - Eigen::VectorXd::Unit(a.cols(), col)).norm(), 1e-9);
  }
}

TEST_P(LinearSolverSpd, SeveralRightHandSidesAtOnceSatisfyTheSystem) {
  const SparseMatrix& a = GetParam().matrix;
  ConsoleCapture capture;
  LinearSolver solver;
  ASSERT_TRUE(factorMatrix(solver, a));
  const Eigen::MatrixXd b = Eigen::MatrixXd::Random(a.rows(), 3);
  Eigen::MatrixXd x;
  ASSERT_TRUE(solver.solve(b, x));
  ASSERT_EQ(x.cols(), 3);
  EXPECT_LT((a * x - b).norm(), 1e-9 * b.norm());
  // One column at a time gives the same answer.
  Eigen::VectorXd x1;
  ASSERT_TRUE(solver.solve(Eigen::VectorXd(b.col(1)), x1));
  EXPECT_LT((x1 - x.col(1)).norm(), 1e-12 * x.norm());
}

Eigen::MatrixXd randomSpd(int n) {
  const Eigen::MatrixXd r = Eigen::MatrixXd::Random(n, n);
  // The product alone is merely positive semidefinite and may be badly conditioned; adding n on
  // the diagonal lifts every eigenvalue to at least n, here 12.
  return r * r.transpose() + n * Eigen::MatrixXd::Identity(n, n);
}

INSTANTIATE_TEST_SUITE_P(Matrices, LinearSolverSpd,
                         ::testing::Values(SpdCase{"OneByOne", fromDense(Eigen::MatrixXd::Constant(1, 1, 4.0))},
                                           SpdCase{"DenseRandom", fromDense(randomSpd(12))},
                                           SpdCase{"GridLaplacian", gridLaplacian(20, 15, 1e-2)}),
                         [](const auto& info) { return info.param.name; });

TEST(LinearSolver, EveryFactorPrintsTheCallCounterOnStandardOutput) {
  LinearSolver solver;
  for (int round = 0; round < 2; ++round) {
    ConsoleCapture capture;
    // Other tests in the same process also raise this counter, so the expected text is built from
    // its current value and not from 0. The line shows the count before the call is added.
    const int before = LinearSolver::callCount();
    ASSERT_TRUE(factorMatrix(solver, gridLaplacian(3, 3, 1.0)));
    EXPECT_EQ(capture.out(), "LinearSolver: #call = " + std::to_string(before) + "\n");
    EXPECT_EQ(LinearSolver::callCount(), before + 1);
  }
}

TEST(LinearSolver, IndefiniteMatrixFallsBackToLdltAndLaterSolvesUseIt) {
  //  [ 2  1  0 ]
  //  [ 1 -3  1 ]   eigenvalues of both signs, non-singular
  //  [ 0  1  4 ]
  Eigen::MatrixXd dense(3, 3);
  // Elimination gives the pivots 2, -3.5 and about 4.29. The negative second one stops LL^T, which
  // needs a square root of it, while LDL^T can carry on since none is zero.
  dense << 2, 1, 0, 1, -3, 1, 0, 1, 4;
  ConsoleCapture capture;
  LinearSolver solver;
  ASSERT_TRUE(factorMatrix(solver, fromDense(dense)));
  EXPECT_TRUE(solver.isLdlt());
  EXPECT_EQ(capture.err(), "taucs_solver : taucs_ccs_factor_llt_mf failed, try taucs_ccs_factor_ldlt \n");
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const Eigen::VectorXd b = Eigen::VectorXd::Random(3);
    Eigen::VectorXd x;
    ASSERT_TRUE(solver.solve(b, x));
    EXPECT_LT((dense * x - b).norm(), 1e-12);
  }
  // A positive definite matrix afterwards goes back to LL^T.
  ASSERT_TRUE(factorMatrix(solver, gridLaplacian(3, 3, 1.0)));
  EXPECT_FALSE(solver.isLdlt());
}

TEST(LinearSolver, SingularMatrixFailsAndLaterSolvesReportInsteadOfUsingAStaleFactor) {
  ConsoleCapture capture;
  LinearSolver solver;
  // A good factor of a 9 x 9 matrix comes first, so that there is something stale which a later
  // solve could wrongly use.
  ASSERT_TRUE(factorMatrix(solver, gridLaplacian(3, 3, 1.0)));
  capture.clear();
  // diag(1, 0): singular, with a zero pivot for LL^T and LDL^T alike.
  Eigen::MatrixXd dense = Eigen::MatrixXd::Zero(2, 2);
  dense(0, 0) = 1;
  EXPECT_FALSE(factorMatrix(solver, fromDense(dense)));
  EXPECT_EQ(capture.err(),
            "taucs_solver : taucs_ccs_factor_llt_mf failed, try taucs_ccs_factor_ldlt \n"
            "taucs_solver : taucs_ccs_factor_ldlt failed\n");
  EXPECT_FALSE(solver.isFactored());

  capture.clear();
  Eigen::VectorXd x;
  EXPECT_FALSE(solver.solve(Eigen::VectorXd::Ones(2), x));
  EXPECT_EQ(capture.err(), "LinearSolver: no factorisation to solve with\n");
}

TEST(LinearSolver, SolveBeforeAnyFactorAndWrongSizesAreReported) {
  ConsoleCapture capture;
  LinearSolver solver;
  Eigen::VectorXd x;
  EXPECT_FALSE(solver.solve(Eigen::VectorXd::Ones(3), x));
  EXPECT_NE(capture.err(), "");

  // A 2 x 2 grid has 4 unknowns, so the right-hand side of length 3 below does not fit although
  // the factor is valid.
  ASSERT_TRUE(factorMatrix(solver, gridLaplacian(2, 2, 1.0)));
  capture.clear();
  EXPECT_FALSE(solver.solve(Eigen::VectorXd::Ones(3), x));
  EXPECT_NE(capture.err(), "");
}

TEST(LinearSolver, MalformedArraysAreRejected) {
  struct Case {
    const char* name;
    std::vector<int> colStarts, rowIndices;
    std::vector<double> values;
  };
  // Each case breaks one rule of the column format. Starts {0, 1, 3} promise three entries where
  // two are given, and row 2 does not exist in a matrix of two columns.
  const Case cases[] = {
      {"no columns", {}, {}, {}},
      {"last start differs from entry count", {0, 1, 3}, {0, 1}, {1, 1}},
      {"row out of range", {0, 1, 2}, {0, 2}, {1, 1}},
      {"values shorter than rows", {0, 1, 2}, {0, 1}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture capture;
    LinearSolver solver;
    EXPECT_FALSE(solver.factor(c.colStarts, c.rowIndices, c.values));
    EXPECT_FALSE(solver.isFactored());
    EXPECT_NE(capture.err(), "");
  }
}

TEST(LinearSolver, AMovedSolverKeepsItsFactor) {
  ConsoleCapture capture;
  const SparseMatrix a = gridLaplacian(6, 5, 0.5);
  std::vector<LinearSolver> solvers(1);
  ASSERT_TRUE(factorMatrix(solvers[0], a));
  solvers.resize(8);  // reallocates: the factored solver is moved
  const Eigen::VectorXd b = Eigen::VectorXd::Random(a.rows());
  Eigen::VectorXd x;
  ASSERT_TRUE(solvers[0].solve(b, x));
  EXPECT_LT((a * x - b).norm(), 1e-10);
}

TEST(LinearSolver, UnsortedRowsWithinAColumnAreAccepted) {
  //  [ 4 1 1 ]
  //  [ 1 5 0 ]   lower triangle, column 0 given as rows 2, 0, 1
  //  [ 1 0 6 ]
  ConsoleCapture capture;
  LinearSolver solver;
  // Starts 0, 3, 4, 5 give column 0 the first three entries, 1 in row 2, 4 in row 0 and 1 in row
  // 1; columns 1 and 2 hold their diagonals 5 and 6. Taking the first entry of a column for its
  // diagonal would read 1 instead of 4.
  ASSERT_TRUE(solver.factor({0, 3, 4, 5}, {2, 0, 1, 1, 2}, {1, 4, 1, 5, 6}));
  Eigen::MatrixXd dense(3, 3);
  dense << 4, 1, 1, 1, 5, 0, 1, 0, 6;
  const Eigen::VectorXd b(Eigen::Vector3d(1, 2, 3));
  Eigen::VectorXd x;
  ASSERT_TRUE(solver.solve(b, x));
  EXPECT_LT((dense * x - b).norm(), 1e-12);
}

}  // namespace
}  // namespace corvane
