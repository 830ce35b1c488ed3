#include "numerics/phased_cholesky_solver.h"

#include <Eigen/Cholesky>
#include <algorithm>

namespace corvane {

namespace {

// From this tolerance on refine preconditions with the factor in single precision, whose rounding
// (about 6e-8 times the condition number) stays far below it.
constexpr double kSinglePrecisionTolerance = 1e-6;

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

Eigen::MatrixXd PhasedCholeskySolver::multiply(const Eigen::MatrixXd& x) const {
  const int columns = static_cast<int>(x.cols());
  // Row by row with the columns of x side by side: every stored entry is read once and serves as
  // itself and as its mirror below the diagonal.
  const RowMajorMatrix xRows = x;
  RowMajorMatrix yRows = RowMajorMatrix::Zero(n_, columns);
  const double* in = xRows.data();
  double* out = yRows.data();
  if (columns == 3) {
    for (int row = 0; row < n_; ++row) {
      const double* xr = in + 3 * row;
      double s0 = 0, s1 = 0, s2 = 0;
      for (int k = rowStarts_[row]; k < rowStarts_[row + 1]; ++k) {
        const int column = columns_[k];
        const double v = values_[k];
        const double* xc = in + 3 * column;
        s0 += v * xc[0], s1 += v * xc[1], s2 += v * xc[2];
        if (column == row) continue;
        double* yc = out + 3 * column;
        yc[0] += v * xr[0], yc[1] += v * xr[1], yc[2] += v * xr[2];
      }
      double* yr = out + 3 * row;
      yr[0] += s0, yr[1] += s1, yr[2] += s2;
    }
    return yRows;
  }
  for (int row = 0; row < n_; ++row)
    for (int k = rowStarts_[row]; k < rowStarts_[row + 1]; ++k) {
      const int column = columns_[k];
      const double v = values_[k];
      for (int m = 0; m < columns; ++m) {
        out[row * columns + m] += v * in[column * columns + m];
        if (column != row) out[column * columns + m] += v * in[row * columns + m];
      }
    }
  return yRows;
}

int PhasedCholeskySolver::refine(const Eigen::MatrixXd& b, Eigen::MatrixXd& x, double tolerance, int maxIterations,
                                 const Eigen::MatrixXd* product) {
  if (b.rows() != n_ || x.rows() != n_ || x.cols() != b.cols()) return -1;
  if (product && (product->rows() != n_ || product->cols() != b.cols())) return -1;
  if (!cholesky_.hasFactor() && !factor()) return -1;
  const int columns = static_cast<int>(b.cols());
  Eigen::MatrixXd r = b - (product ? *product : multiply(x));
  Eigen::MatrixXd z(n_, columns);
  // z = M^-1 r is the error the last factor sees; it is close to the true error while the factor
  // is close to the matrix, which the plain residual is not on badly conditioned systems. Its
  // largest entry bounds the error of every unknown, where a norm over all of them would let a few
  // unknowns stray on a large system.
  // Far above single precision the factor's single-precision copy serves at half the memory traffic:
  // r and x stay in double, so only the estimate is rounded.
  const bool single = tolerance >= kSinglePrecisionTolerance;
  auto precondition = [&] {
    return single ? cholesky_.solveApproximately(r.data(), z.data(), columns)
                  : cholesky_.solve(r.data(), z.data(), columns);
  };
  auto converged = [&] {
    const Eigen::ArrayXd scale = x.cwiseAbs().colwise().maxCoeff().transpose().array();
    return (z.cwiseAbs().colwise().maxCoeff().transpose().array() <= tolerance * scale).all();
  };
  if (!precondition()) return -1;
  // Once the error estimate is small, it is also the last correction: x + z is nearer than x.
  if (converged()) {
    x += z;
    return 0;
  }
  Eigen::MatrixXd p = z;
  Eigen::ArrayXd rz = (r.array() * z.array()).colwise().sum().transpose();
  for (int iteration = 0; iteration < maxIterations; ++iteration) {
    const Eigen::MatrixXd q = multiply(p);
    const Eigen::ArrayXd pq = (p.array() * q.array()).colwise().sum().transpose();
    const Eigen::ArrayXd alpha = (pq > 0).select(rz / pq, 0.0);
    x += p * alpha.matrix().asDiagonal();
    r -= q * alpha.matrix().asDiagonal();
    if (!precondition()) return -1;
    if (converged()) {
      x += z;
      return iteration + 1;
    }
    const Eigen::ArrayXd rzNext = (r.array() * z.array()).colwise().sum().transpose();
    const Eigen::ArrayXd beta = (rz > 0).select(rzNext / rz, 0.0);
    p = z + p * beta.matrix().asDiagonal();
    rz = rzNext;
  }
  return -1;
}

Eigen::MatrixXd PhasedCholeskySolver::bestStart(const std::vector<const Eigen::MatrixXd*>& candidates,
                                                const Eigen::MatrixXd& b, Eigen::MatrixXd* product) const {
  if (product) product->resize(0, 0);
  if (candidates.empty()) return Eigen::MatrixXd::Zero(b.rows(), b.cols());
  const int k = static_cast<int>(candidates.size());
  const Eigen::MatrixXd& first = *candidates.front();
  for (const Eigen::MatrixXd* c : candidates)
    if (c->rows() != n_ || c->cols() != b.cols() || b.rows() != n_) return first;
  // Over the first candidate and the others' differences from it: consecutive solutions of a drag
  // are close, and their combination in these terms keeps small weights where the candidates'
  // own would be large and opposite, cancelling in the start and in its product.
  std::vector<Eigen::MatrixXd> basis = {first}, products;
  for (int p = 1; p < k; ++p) basis.push_back(*candidates[p] - first);
  for (const Eigen::MatrixXd& c : basis) products.push_back(multiply(c));
  Eigen::MatrixXd start = first;
  if (product) *product = products.front();
  for (int column = 0; column < b.cols(); ++column) {
    Eigen::MatrixXd gram(k, k);
    Eigen::VectorXd right(k);
    for (int p = 0; p < k; ++p) {
      right(p) = basis[p].col(column).dot(b.col(column));
      for (int q = 0; q < k; ++q) gram(p, q) = basis[p].col(column).dot(products[q].col(column));
    }
    const Eigen::LDLT<Eigen::MatrixXd> ldlt(gram);
    const Eigen::VectorXd weights = ldlt.solve(right);
    const bool defined = ldlt.info() == Eigen::Success && ldlt.isPositive() && weights.allFinite() &&
                         (gram * weights - right).norm() <= 1e-9 * right.norm();
    if (!defined) continue;
    start.col(column) *= weights(0);
    for (int p = 1; p < k; ++p) start.col(column) += weights(p) * basis[p].col(column);
    if (!product) continue;
    product->col(column) *= weights(0);
    for (int p = 1; p < k; ++p) product->col(column) += weights(p) * products[p].col(column);
  }
  return start;
}

}  // namespace corvane
