/*
 * Checks the path from a set of linear equations to a solved least-squares problem. Equations are
 * stored as columns, coefficients above constants; they become a normal matrix with right-hand
 * sides, whose lower triangle is then packed into column arrays for the solver. The packing is
 * compared with arrays written out by hand, the solutions with an independent dense QR, and the
 * remaining tests look at shapes and at refused input.
 */
#include "numerics/sparse_conversion.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include "numerics/linear_solver.h"
#include "support/test_support.h"

namespace corvane {
namespace {

TEST(LowerCcs, KeepsDiagonalAndLowerEntriesColumnByColumn) {
  //  [ 4 1 0 2 ]
  //  [ 1 5 3 0 ]
  //  [ 0 3 6 0 ]
  //  [ 2 0 0 7 ]
  Eigen::MatrixXd dense(4, 4);
  dense << 4, 1, 0, 2, 1, 5, 3, 0, 0, 3, 6, 0, 2, 0, 0, 7;
  const CcsArrays ccs = lowerCcs(dense.sparseView());
  // Column j owns the entries from colStarts[j] up to but not including colStarts[j + 1]: column 1
  // has entries 3 and 4, in rows 1 and 2. The last value is the total count.
  EXPECT_EQ(ccs.colStarts, (std::vector<int>{0, 3, 5, 6, 7}));
  EXPECT_EQ(ccs.rowIndices, (std::vector<int>{0, 1, 3, 1, 2, 2, 3}));
  EXPECT_EQ(ccs.values, (std::vector<double>{4, 1, 2, 5, 3, 6, 7}));
}

TEST(LowerCcs, AnUpperTriangleGivesOnlyTheDiagonal) {
  Eigen::MatrixXd dense(3, 3);
  // Entries above the diagonal are dropped, not mirrored, so a symmetric matrix must arrive with
  // its lower half filled in.
  dense << 1, 2, 3, 0, 4, 5, 0, 0, 6;
  const CcsArrays ccs = lowerCcs(dense.sparseView());
  EXPECT_EQ(ccs.colStarts, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ccs.rowIndices, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ccs.values, (std::vector<double>{1, 4, 6}));
}

// Equations as columns: m coefficient rows, then the constant rows.
SparseMatrix randomEquations(int m, int count, int constantRows) {
  // The row j % m is always below m, so zeros fall among the coefficients and never among the
  // constants. With m = 1 that clears every coefficient, which is enough for a check of shapes but
  // not for solving.
  Eigen::MatrixXd dense = Eigen::MatrixXd::Random(m + constantRows, count);
  // Knock out some coefficients so the matrix is genuinely sparse.
  for (int j = 0; j < count; ++j) dense(j % m, j) = 0;
  return dense.sparseView();
}

TEST(NormalEquations2, ShapesAreMByMAndTwoVectorsOfLengthM) {
  for (int m : {1, 4, 9}) {
    SCOPED_TRACE(m);
    SparseMatrix matrix;
    Eigen::VectorXd rhs1, rhs2;
    ASSERT_TRUE(normalEquations2(randomEquations(m, 3 * m + 2, 2), matrix, rhs1, rhs2));
    EXPECT_EQ(matrix.rows(), m);
    EXPECT_EQ(matrix.cols(), m);
    EXPECT_EQ(rhs1.size(), m);
    EXPECT_EQ(rhs2.size(), m);
  }
}

TEST(NormalEquations2, SolvesBothLeastSquaresProblemsThroughLinearSolver) {
  const int m = 6;
  const SparseMatrix equations = randomEquations(m, 20, 2);
  SparseMatrix matrix;
  Eigen::VectorXd rhs1, rhs2;
  ASSERT_TRUE(normalEquations2(equations, matrix, rhs1, rhs2));

  testing::ConsoleCapture capture;
  LinearSolver solver;
  // The normal matrix is symmetric, so its lower half carries everything the factorisation needs.
  const CcsArrays ccs = lowerCcs(matrix);
  ASSERT_TRUE(solver.factor(ccs.colStarts, ccs.rowIndices, ccs.values));

  // Outside truth: least squares of C^T x = -k by a dense QR, C the coefficient rows.
  const Eigen::MatrixXd dense(equations);
  // Transposed to one equation per row: 20 equations in 6 unknowns.
  const Eigen::MatrixXd coefficients = dense.topRows(m).transpose();
  const Eigen::VectorXd* rhs[2] = {&rhs1, &rhs2};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const Eigen::VectorXd constants = dense.row(m + k).transpose();
    // The constants sit on the same side as the coefficients, c.x + k = 0, hence the minus sign.
    const Eigen::VectorXd expected = coefficients.colPivHouseholderQr().solve(-constants);
    Eigen::VectorXd x;
    ASSERT_TRUE(solver.solve(*rhs[k], x));
    // The bound is relative for large solutions and stays at about 1e-9 when the expected one is
    // near zero.
    EXPECT_LT((x - expected).norm(), 1e-9 * (1 + expected.norm()));
  }
}

TEST(NormalEquations, ThreeConstantRowsGiveThreeRightHandSides) {
  NormalEquations normal;
  ASSERT_TRUE(normalEquations(randomEquations(5, 12, 3), 3, normal));
  EXPECT_EQ(normal.matrix.rows(), 5);
  EXPECT_EQ(normal.rhs.rows(), 5);
  EXPECT_EQ(normal.rhs.cols(), 3);
}

TEST(NormalEquations, TooFewRowsAreReported) {
  testing::ConsoleCapture capture;
  NormalEquations normal;
  // One row in total cannot hold the two constant rows asked for, let alone a coefficient.
  EXPECT_FALSE(normalEquations(randomEquations(1, 3, 0), 2, normal));
  EXPECT_NE(capture.err(), "");
}

}  // namespace
}  // namespace corvane
