#include "numerics/phased_cholesky_solver.h"

#include <algorithm>

namespace corvane {

namespace {

// True when `matrix` stores its entries at exactly the given rows and columns.
bool samePattern(const RowSparseMatrix& matrix, const std::vector<int>& rowStarts, const std::vector<int>& columns) {
  if (matrix.outerSize() + 1 != static_cast<Eigen::Index>(rowStarts.size())) return false;
  for (int row = 0; row < matrix.outerSize(); ++row) {
    int k = rowStarts[row];
    for (RowSparseMatrix::InnerIterator it(matrix, row); it; ++it, ++k)
      if (k >= rowStarts[row + 1] || it.col() != columns[k]) return false;
    if (k != rowStarts[row + 1]) return false;
  }
  return true;
}

// Writes the stored values row by row into `values`, which already has the right size.
void copyValues(const RowSparseMatrix& matrix, std::vector<double>& values) {
  size_t k = 0;
  for (int row = 0; row < matrix.outerSize(); ++row)
    for (RowSparseMatrix::InnerIterator it(matrix, row); it; ++it) values[k++] = it.value();
}

}  // namespace

bool PhasedCholeskySolver::init(const RowSparseMatrix& upper) {
  if (upper.rows() != upper.cols()) {
    analysed_ = factorCurrent_ = false;
    cholesky_.clear();
    return false;
  }
  std::vector<int> rowStarts(1, 0), columns;
  std::vector<double> values;
  for (int row = 0; row < upper.outerSize(); ++row) {
    for (RowSparseMatrix::InnerIterator it(upper, row); it; ++it) {
      columns.push_back(static_cast<int>(it.col()));
      values.push_back(it.value());
    }
    rowStarts.push_back(static_cast<int>(columns.size()));
  }
  return init(rowStarts, columns, values);
}

bool PhasedCholeskySolver::init(const std::vector<int>& rowStarts, const std::vector<int>& columns,
                                const std::vector<double>& values) {
  analysed_ = factorCurrent_ = false;
  cholesky_.clear();
  const int n = static_cast<int>(rowStarts.size()) - 1;
  if (n < 0 || rowStarts[0] != 0 || rowStarts[n] != static_cast<int>(columns.size()) || values.size() != columns.size())
    return false;
  for (int row = 0; row < n; ++row) {
    if (rowStarts[row + 1] < rowStarts[row]) return false;
    for (int k = rowStarts[row]; k < rowStarts[row + 1]; ++k)
      if (columns[k] < row || columns[k] >= n || (k > rowStarts[row] && columns[k] <= columns[k - 1])) return false;
  }
  n_ = n;
  rowStarts_ = rowStarts;
  columns_ = columns;
  values_ = values;
  cholesky_.setMatrix(n_, rowStarts_.data(), columns_.data(), values_.data(), true);
  return true;
}

bool PhasedCholeskySolver::refreshValues(const std::vector<double>& values) {
  if (values.size() != values_.size()) return false;
  std::copy(values.begin(), values.end(), values_.begin());
  factorCurrent_ = false;
  return true;
}

bool PhasedCholeskySolver::analyse() {
  factorCurrent_ = false;
  analysed_ = !rowStarts_.empty() && cholesky_.analyse(SparseCholesky::Method::Llt);
  return analysed_;
}

bool PhasedCholeskySolver::refreshValues(const RowSparseMatrix& upper) {
  if (upper.rows() != n_ || upper.cols() != n_ || !samePattern(upper, rowStarts_, columns_)) return false;
  copyValues(upper, values_);
  factorCurrent_ = false;
  return true;
}

bool PhasedCholeskySolver::factor() {
  factorCurrent_ = analysed_ && cholesky_.factorize();
  return factorCurrent_;
}

bool PhasedCholeskySolver::solve(const Eigen::VectorXd& b, Eigen::VectorXd& x) {
  if (b.rows() != n_) return false;
  if (!factorCurrent_ && !factor()) return false;
  x.resize(n_);
  return cholesky_.solve(b.data(), x.data(), 1);
}

bool PhasedCholeskySolver::solve(const Eigen::MatrixXd& b, Eigen::MatrixXd& x) {
  if (b.rows() != n_) return false;
  if (!factorCurrent_ && !factor()) return false;
  x.resize(n_, b.cols());
  return cholesky_.solve(b.data(), x.data(), static_cast<int>(b.cols()));
}

}  // namespace corvane
