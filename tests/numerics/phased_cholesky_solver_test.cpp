#include "numerics/phased_cholesky_solver.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <Eigen/SparseCholesky>
#include <vector>

namespace corvane {
namespace {

// Tridiagonal SPD matrix with `diagonal` on the diagonal and -1 beside it, as full and as the
// upper triangle stored by rows.
Eigen::MatrixXd tridiagonal(int n, double diagonal) {
  Eigen::MatrixXd dense = Eigen::MatrixXd::Zero(n, n);
  for (int i = 0; i < n; ++i) {
    // With a diagonal of 3 or more, each diagonal entry exceeds the sum of its neighbours' sizes,
    // at most 2, which makes the matrix positive definite. The growing term keeps the diagonal
    // entries distinct, so a mix-up in ordering changes the answer.
    dense(i, i) = diagonal + 0.1 * i;
    if (i + 1 < n) dense(i, i + 1) = dense(i + 1, i) = -1;
  }
  return dense;
}

RowSparseMatrix upperRows(const Eigen::MatrixXd& dense) {
  // The lower half is cleared and then dropped with the other zeros: for n = 30 there remain 30
  // diagonal entries and 29 beside them.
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
    // factor was not called, so the first solve has to factor by itself.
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
    // Both diagonals differ from the first 3.0 and from each other, so a solve that still used an
    // older factor would miss the tolerance by far.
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
  // The diagonal runs from -3 to -2.5, so the first pivot is already negative. init and analyse
  // still succeed, because the pattern is fine and the values matter only when factoring.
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

// The factor of earlier values preconditions conjugate gradients on new ones: a few iterations from
// the old solution reach the new one, checked against a dense solve.
TEST(PhasedCholeskySolver, RefineReachesTheNewSolutionFromAnOlderFactor) {
  const int n = 40;
  PhasedCholeskySolver solver;
  ASSERT_TRUE(solver.init(upperRows(tridiagonal(n, 3.0))));
  ASSERT_TRUE(solver.analyse());
  const Eigen::MatrixXd b = Eigen::MatrixXd::Random(n, 3);
  Eigen::MatrixXd x;
  ASSERT_TRUE(solver.solve(b, x));

  const Eigen::MatrixXd moved = tridiagonal(n, 3.3);
  ASSERT_TRUE(solver.refreshValues(upperRows(moved)));
  // solve is not used for the reference, since after a refresh it would factor the new values and
  // leave refine no older factor to work from.
  const Eigen::MatrixXd exact = moved.ldlt().solve(b);
  EXPECT_GT((x - exact).norm(), 1e-2 * exact.norm()) << "the values moved too little to show anything";
  // The result is the number of iterations used, or -1 when the tolerance is not met within the
  // limit, here 30.
  const int iterations = solver.refine(b, x, 1e-10, 30);
  ASSERT_GT(iterations, 0);
  EXPECT_LT(iterations, 15);
  EXPECT_LT((x - exact).norm(), 1e-8 * exact.norm());
}

// A drag's last two solutions differ by little: their best combination extrapolates the step, and
// the product it hands to refine is A times that start, not a cancellation of large opposite terms.
TEST(PhasedCholeskySolver, BestStartOfCloseCandidatesExtrapolatesWithItsProduct) {
  const int n = 30;
  PhasedCholeskySolver solver;
  const Eigen::MatrixXd a = tridiagonal(n, 3.0);
  ASSERT_TRUE(solver.init(upperRows(a)));
  ASSERT_TRUE(solver.analyse());
  const Eigen::MatrixXd direction = Eigen::MatrixXd::Random(n, 3);
  const Eigen::MatrixXd base = Eigen::MatrixXd::Random(n, 3);
  // Solutions along a straight path x(t) = base + t direction, at t = 0, 1e-6 and asked at 2e-6.
  const Eigen::MatrixXd last = base + 1e-6 * direction, earlier = base;
  const Eigen::MatrixXd wanted = base + 2e-6 * direction;
  Eigen::MatrixXd product;
  const Eigen::MatrixXd start = solver.bestStart({&last, &earlier}, a * wanted, &product);
  EXPECT_LT((start - wanted).norm(), 1e-12 * wanted.norm());
  ASSERT_EQ(product.rows(), n);
  EXPECT_LT((product - a * start).norm(), 1e-13 * (a * start).norm());
  Eigen::MatrixXd refined = start;
  EXPECT_EQ(solver.refine(a * wanted, refined, 1e-6, 4, &product), 0);
  EXPECT_LT((refined - wanted).norm(), 1e-12 * wanted.norm());
}

// A banded SPD matrix of n unknowns stored sparsely (too large for a dense one), and its upper triangle.
Eigen::SparseMatrix<double> banded(int n, int band, double diagonal) {
  std::vector<Eigen::Triplet<double>> entries;
  for (int i = 0; i < n; ++i) {
    entries.emplace_back(i, i, diagonal + 0.01 * (i % 7));
    for (int k = 1; k <= band && i + k < n; ++k) {
      const double v = -1.0 / (k + (i % 3));
      entries.emplace_back(i, i + k, v);
      entries.emplace_back(i + k, i, v);
    }
  }
  Eigen::SparseMatrix<double> a(n, n);
  a.setFromTriplets(entries.begin(), entries.end());
  return a;
}

// Large products are summed in two halves of the rows side by side; the start's product must still
// be the matrix times the start.
TEST(PhasedCholeskySolver, ProductsOfLargeMatricesAreTheMatrixTimesTheStart) {
  const int n = 20000;
  const Eigen::SparseMatrix<double> a = banded(n, 4, 6.0);
  PhasedCholeskySolver solver;
  ASSERT_TRUE(solver.init(RowSparseMatrix(a.triangularView<Eigen::Upper>())));
  for (int columns : {3, 2}) {
    SCOPED_TRACE(columns);
    const Eigen::MatrixXd candidate = Eigen::MatrixXd::Random(n, columns);
    const Eigen::MatrixXd b = a * (1.5 * candidate);
    Eigen::MatrixXd product;
    const Eigen::MatrixXd start = solver.bestStart({&candidate}, b, &product);
    const Eigen::MatrixXd expected = a * start;
    EXPECT_LT((start - 1.5 * candidate).cwiseAbs().maxCoeff(), 1e-12);
    EXPECT_LT((product - expected).cwiseAbs().maxCoeff(), 1e-12 * expected.cwiseAbs().maxCoeff());
  }
}

// A factorisation on another thread serves once taken up: with the factor of the very values the
// iterations end after one step, where the older factor needs more. One of values older than a
// factorisation made since is not taken.
TEST(PhasedCholeskySolver, AFactorMadeInTheBackgroundServesUnlessANewerOneWasMade) {
  const int n = 3000;
  PhasedCholeskySolver solver;
  const Eigen::SparseMatrix<double> first = banded(n, 3, 4.0), second = banded(n, 3, 6.0), third = banded(n, 3, 9.0);
  auto upper = [](const Eigen::SparseMatrix<double>& a) { return RowSparseMatrix(a.triangularView<Eigen::Upper>()); };
  ASSERT_TRUE(solver.init(upper(first)));
  ASSERT_TRUE(solver.analyse());
  ASSERT_TRUE(solver.factor());
  const Eigen::MatrixXd b = Eigen::MatrixXd::Random(n, 3);
  Eigen::MatrixXd old;
  ASSERT_TRUE(solver.solve(b, old));

  ASSERT_TRUE(solver.refreshValues(upper(second)));
  Eigen::MatrixXd stale = old;
  const int staleIterations = solver.refine(b, stale, 1e-10, 30);
  EXPECT_GT(staleIterations, 1);
  solver.factorInBackground();
  solver.waitForBackground();
  Eigen::MatrixXd fresh = old;
  EXPECT_EQ(solver.refine(b, fresh, 1e-10, 30), 1);
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> reference(second);
  EXPECT_LT((fresh - reference.solve(b)).cwiseAbs().maxCoeff(), 1e-9);

  // Background of the third values, then those values factorised here and changed back: the
  // background's factor is older than the one made since and must not replace it.
  ASSERT_TRUE(solver.refreshValues(upper(third)));
  solver.factorInBackground();
  ASSERT_TRUE(solver.refreshValues(upper(second)));
  ASSERT_TRUE(solver.factor());
  solver.waitForBackground();
  Eigen::MatrixXd again = old;
  EXPECT_EQ(solver.refine(b, again, 1e-10, 30), 1);
  Eigen::MatrixXd exact;
  ASSERT_TRUE(solver.solve(b, exact));
  EXPECT_LT((exact - reference.solve(b)).cwiseAbs().maxCoeff(), 1e-9);

  // Moved while a factorisation runs: the moved solver takes it up.
  ASSERT_TRUE(solver.refreshValues(upper(third)));
  solver.factorInBackground();
  PhasedCholeskySolver moved = std::move(solver);
  moved.waitForBackground();
  Eigen::MatrixXd thirdSolution = old;
  EXPECT_EQ(moved.refine(b, thirdSolution, 1e-10, 30), 1);
}

TEST(PhasedCholeskySolver, RefineReportsWhatItCannotReach) {
  const int n = 20;
  PhasedCholeskySolver solver;
  ASSERT_TRUE(solver.init(upperRows(tridiagonal(n, 3.0))));
  ASSERT_TRUE(solver.analyse());
  const Eigen::MatrixXd b = Eigen::MatrixXd::Random(n, 2);
  Eigen::MatrixXd x = Eigen::MatrixXd::Zero(n, 2);
  EXPECT_LE(solver.refine(b, x, 1e-12, 5), 1) << "with no factor yet, refine factors the current values";
  EXPECT_LT((tridiagonal(n, 3.0) * x - b).norm(), 1e-10 * b.norm());

  // Tripling the diagonal moves the solution well away from x, so with no iterations allowed the
  // start can not pass as converged.
  ASSERT_TRUE(solver.refreshValues(upperRows(tridiagonal(n, 9.0))));
  EXPECT_EQ(solver.refine(b, x, 1e-14, 0), -1);  // no iteration allowed, not there yet
  // b has two columns and this x three; the mismatch is refused with the same -1.
  Eigen::MatrixXd wrongShape = Eigen::MatrixXd::Zero(n, 3);
  EXPECT_EQ(solver.refine(b, wrongShape, 1e-6, 10), -1);
}

}  // namespace
}  // namespace corvane
