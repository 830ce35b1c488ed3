/*
 * Copies a symmetric matrix in compressed columns, checks its shape and passes it to the sparse
 * Cholesky, as LL^T first and as LDL^T when the LL^T numbers fail. Both solve overloads end in
 * solveColumns, which needs the factor that a successful factor call leaves behind. Failures are
 * reported as false with a console message.
 */
#include "numerics/linear_solver.h"

#include <atomic>

#include "numerics/console.h"

namespace corvane {

namespace {

std::atomic<int> factorCalls{0};

// Sizes and index ranges only; CHOLMOD ignores entries above the diagonal. Sets rowsSorted
// when every column lists its rows in increasing order.
bool wellFormed(const std::vector<int>& colStarts, const std::vector<int>& rowIndices,
                const std::vector<double>& values, bool& rowsSorted) {
  if (colStarts.empty() || colStarts.front() != 0) return false;
  const int n = static_cast<int>(colStarts.size()) - 1;
  // A negative last offset becomes a huge size_t here, so the comparison with the array sizes
  // rejects it.
  const size_t count = static_cast<size_t>(colStarts.back());
  if (rowIndices.size() != count || values.size() != count) return false;
  rowsSorted = true;
  for (int col = 0; col < n; ++col) {
    if (colStarts[col] > colStarts[col + 1]) return false;
    for (int k = colStarts[col]; k < colStarts[col + 1]; ++k) {
      if (rowIndices[k] < 0 || rowIndices[k] >= n) return false;
      // A repeated row also counts as unsorted: rows 0, 2, 2 are accepted, but with rowsSorted
      // false.
      if (k > colStarts[col] && rowIndices[k] <= rowIndices[k - 1]) rowsSorted = false;
    }
  }
  return true;
}

}  // namespace

int LinearSolver::callCount() { return factorCalls.load(); }

bool LinearSolver::factor(const std::vector<int>& colStarts, const std::vector<int>& rowIndices,
                          const std::vector<double>& values) {
  // fetch_add returns the count before this call, so the first call prints 0; calls with malformed
  // arrays count too.
  console().chatterf("LinearSolver: #call = %d\n", factorCalls.fetch_add(1));

  // Clearing before the check keeps a rejected matrix from leaving the previous factor in use.
  clear();
  bool rowsSorted = true;
  if (!wellFormed(colStarts, rowIndices, values, rowsSorted)) {
    console().err("LinearSolver: malformed compressed-column arrays\n");
    return false;
  }
  colStarts_ = colStarts;
  rowIndices_ = rowIndices;
  values_ = values;
  n_ = static_cast<int>(colStarts_.size()) - 1;
  // The pointers lead into the member copies, so the caller's vectors need not outlive this call.
  cholesky_.setMatrix(n_, colStarts_.data(), rowIndices_.data(), values_.data(), rowsSorted);

  if (!cholesky_.analyse(SparseCholesky::Method::Llt)) {
    console().err("taucs_solver : permutation failed\n");
    return false;
  }
  if (cholesky_.factorize()) return true;

  console().err("taucs_solver : taucs_ccs_factor_llt_mf failed, try taucs_ccs_factor_ldlt \n");
  // The ordering is analysed again because the method is chosen there, not in factorize.
  if (cholesky_.analyse(SparseCholesky::Method::Ldlt) && cholesky_.factorize()) return true;
  cholesky_.clear();
  console().err("taucs_solver : taucs_ccs_factor_ldlt failed\n");
  return false;
}

bool LinearSolver::solve(const Eigen::VectorXd& b, Eigen::VectorXd& x) {
  x.resize(b.rows());
  return solveColumns(b.data(), x.data(), static_cast<int>(b.rows()), 1);
}

bool LinearSolver::solve(const Eigen::MatrixXd& b, Eigen::MatrixXd& x) {
  // x is resized before any check, so its old contents may be lost even when the solve fails.
  x.resize(b.rows(), b.cols());
  return solveColumns(b.data(), x.data(), static_cast<int>(b.rows()), static_cast<int>(b.cols()));
}

bool LinearSolver::solveColumns(const double* b, double* x, int rows, int columns) {
  if (!cholesky_.hasFactor()) {
    console().err("LinearSolver: no factorisation to solve with\n");
    return false;
  }
  // The solve below gets bare pointers and a column count, so a wrong row count has to be caught
  // here.
  if (rows != n_) {
    console().errf("LinearSolver: right-hand side has %d rows, the matrix %d\n", rows, n_);
    return false;
  }
  if (cholesky_.solve(b, x, columns)) return true;
  console().err(cholesky_.isLdlt() ? "Taucs_solver : taucs_ccs_solve_ldlt failed\n"
                                   : "taucs_solver : back-substitution failed\n");
  return false;
}

// n_ and the copied arrays stay, so size still reports the last matrix taken.
void LinearSolver::clear() { cholesky_.clear(); }

}  // namespace corvane
