#pragma once
// Factor-once, solve-many sparse Cholesky solver for symmetric systems, with an LDL^T fallback
// for matrices that are not positive definite.

#include <Eigen/Core>
#include <vector>

#include "numerics/sparse_cholesky.h"

namespace corvane {

class LinearSolver {
 public:
  // Factors the symmetric n x n matrix given by its lower triangle, diagonal included, in
  // compressed columns with 0-based indices (as lowerCcs produces); n = colStarts.size() - 1.
  // The arrays are copied. Every call first prints "LinearSolver: #call = <earlier calls>" on
  // the console. Tries LL^T and, when that fails, LDL^T. Returns false with a message when both
  // fail, when the ordering fails, or when the arrays are malformed; the solver is then empty.
  bool factor(const std::vector<int>& colStarts, const std::vector<int>& rowIndices, const std::vector<double>& values);

  // x = A^-1 b for the matrix of the last successful factor; b has n rows. Returns false with a
  // message when there is no factor, b has the wrong size or the solve fails.
  bool solve(const Eigen::VectorXd& b, Eigen::VectorXd& x);

  // The same for several right-hand sides, one per column of b.
  bool solve(const Eigen::MatrixXd& b, Eigen::MatrixXd& x);

  // Frees the factor; the solver is empty afterwards.
  void clear();

  // True after a successful factor, until clear or the next failed factor.
  bool isFactored() const { return cholesky_.hasFactor(); }
  // True when the current factor is the LDL^T fallback.
  bool isLdlt() const { return cholesky_.hasFactor() && cholesky_.isLdlt(); }
  // n of the last factored matrix.
  int size() const { return n_; }

  // Number of factor calls made so far in this process (by every solver).
  static int callCount();

 private:
  bool solveColumns(const double* b, double* x, int rows, int columns);

  int n_ = 0;
  std::vector<int> colStarts_;
  std::vector<int> rowIndices_;
  std::vector<double> values_;
  SparseCholesky cholesky_;
};

}  // namespace corvane
