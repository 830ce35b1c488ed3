#include "numerics/phased_cholesky_solver.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

namespace corvane {
namespace {

// Tridiagonal SPD matrix with `diagonal` on the diagonal and -1 beside it, as full and as the
// upper triangle stored by rows.
Eigen::MatrixXd tridiagonal(int n, double diagonal) {
  Eigen::MatrixXd dense = Eigen::MatrixXd::Zero(n, n);
  for (int i = 0; i < n; ++i) {
    dense(i, i) = diagonal + 0.1 * i;
    if (i + 1 < n) dense(i, i + 1) = dense(i + 1, i) = -1;
  }
  return dense;
}

RowSparseMatrix upperRows(const Eigen::MatrixXd& dense) {
  return RowSparseMatrix(Eigen::MatrixXd(dense.triangularView<Eigen::Upper>()).sparseView());
}

TEST(PhasedCholeskySolver, SolvesAfterInitAndAnalyse) {
  const Eigen::MatrixXd a = tridiagonal(30, 3.0);
  PhasedCholeskySolver solver;
  ASSERT_TRUE(solver.init(upperRows(a)));
  ASSERT_TRUE(solver.analyse());
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const Eigen::VectorXd b = Eigen::VectorXd::Random(30);
    Eigen::VectorXd x;
    ASSERT_TRUE(solver.solve(b, x));
    EXPECT_LT((a * x - b).norm(), 1e-12 * b.norm());
  }
}

TEST(PhasedCholeskySolver, NewValuesReuseTheAnalysisWithOrWithoutAnExplicitFactor) {
  PhasedCholeskySolver solver;
  ASSERT_TRUE(solver.init(upperRows(tridiagonal(20, 3.0))));
  ASSERT_TRUE(solver.analyse());
  const Eigen::VectorXd b = Eigen::VectorXd::Random(20);
  Eigen::VectorXd x;
  ASSERT_TRUE(solver.solve(b, x));

  for (bool explicitFactor : {true, false}) {
    SCOPED_TRACE(explicitFactor);
    const Eigen::MatrixXd a = tridiagonal(20, explicitFactor ? 5.0 : 7.0);
    ASSERT_TRUE(solver.refreshValues(upperRows(a)));
    if (explicitFactor) {
      ASSERT_TRUE(solver.factor());
    }
    ASSERT_TRUE(solver.solve(b, x));
    EXPECT_LT((a * x - b).norm(), 1e-12 * b.norm());
  }
}

TEST(PhasedCholeskySolver, RefreshWithAnotherPatternIsRefused) {
  PhasedCholeskySolver solver;
  ASSERT_TRUE(solver.init(upperRows(tridiagonal(5, 3.0))));
  ASSERT_TRUE(solver.analyse());
  Eigen::MatrixXd moved = tridiagonal(5, 3.0);
  moved(0, 1) = moved(1, 0) = 0;
  moved(0, 2) = moved(2, 0) = -1;  // same count of entries, other places
  EXPECT_FALSE(solver.refreshValues(upperRows(moved)));
  EXPECT_FALSE(solver.refreshValues(upperRows(tridiagonal(6, 3.0))));
}

TEST(PhasedCholeskySolver, NotPositiveDefiniteFailsToFactorAndToSolve) {
  PhasedCholeskySolver solver;
  ASSERT_TRUE(solver.init(upperRows(tridiagonal(6, -3.0))));
  ASSERT_TRUE(solver.analyse());
  EXPECT_FALSE(solver.factor());
  Eigen::VectorXd x;
  EXPECT_FALSE(solver.solve(Eigen::VectorXd::Ones(6), x));
}

TEST(PhasedCholeskySolver, PhasesOutOfOrderFail) {
  PhasedCholeskySolver solver;
  EXPECT_FALSE(solver.analyse());
  EXPECT_FALSE(solver.factor());
  Eigen::VectorXd x;
  EXPECT_FALSE(solver.solve(Eigen::VectorXd::Ones(1), x));
  ASSERT_TRUE(solver.init(upperRows(tridiagonal(4, 3.0))));
  EXPECT_FALSE(solver.factor());  // not analysed yet
}

}  // namespace
}  // namespace corvane
