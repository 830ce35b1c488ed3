#include "numerics/phased_cholesky_solver.h"

#include <Eigen/Cholesky>
#include <algorithm>
#include <atomic>
#include <thread>

#include "numerics/parallel_work.h"

namespace corvane {

namespace {

// From this tolerance on refine preconditions with the factor in single precision, whose rounding
// (about 6e-8 times the condition number) stays far below it.
constexpr double kSinglePrecisionTolerance = 1e-6;

// The largest weight bestStart gives a candidate's difference from the first: a parabola through
// three evenly spaced solutions takes -3 and 1.
constexpr double kLargestExtrapolationWeight = 20;

// Products with fewer stored entries run on the calling thread alone.
constexpr size_t kLeastEntriesToShare = 50000;

// True when `matrix` stores its entries at exactly the given rows and columns.
bool samePattern(const RowSparseMatrix& matrix, const std::vector<int>& rowStarts, const std::vector<int>& columns) {
  // Before a successful init rowStarts is empty, so this test fails for a matrix of any size and
  // the row indexing below is not reached.
  if (matrix.outerSize() + 1 != static_cast<Eigen::Index>(rowStarts.size())) return false;
  for (int row = 0; row < matrix.outerSize(); ++row) {
    int k = rowStarts[row];
    // The bound on k is tested before columns[k] is read, so a row with too many entries ends the
    // comparison instead of running into the next row.
    for (RowSparseMatrix::InnerIterator it(matrix, row); it; ++it, ++k)
      if (k >= rowStarts[row + 1] || it.col() != columns[k]) return false;
    // Catches a row that matched so far but holds fewer entries than the pattern.
    if (k != rowStarts[row + 1]) return false;
  }
  return true;
}

// Writes the stored values row by row into `values`, which already has the right size.
void copyValues(const RowSparseMatrix& matrix, std::vector<double>& values) {
  // There is no bounds check here: the caller must have matched the pattern with samePattern
  // first.
  size_t k = 0;
  for (int row = 0; row < matrix.outerSize(); ++row)
    for (RowSparseMatrix::InnerIterator it(matrix, row); it; ++it) values[k++] = it.value();
}

}  // namespace

// A factorisation on its own thread, of a copy of the values, with its own analysis of the pattern.
struct PhasedCholeskySolver::Background {
  ~Background() { finish(); }
  void finish() {
    if (thread.joinable()) thread.join();
  }

  SparseCholesky cholesky;
  std::vector<double> values;
  bool analysed = false;
  long version = -1;
  bool ok = false;
  std::atomic<bool> done{false};
  std::thread thread;
};

PhasedCholeskySolver::PhasedCholeskySolver() = default;
PhasedCholeskySolver::~PhasedCholeskySolver() = default;
PhasedCholeskySolver::PhasedCholeskySolver(PhasedCholeskySolver&&) noexcept = default;
PhasedCholeskySolver& PhasedCholeskySolver::operator=(PhasedCholeskySolver&&) noexcept = default;

PhasedCholeskySolver::Background& PhasedCholeskySolver::background() {
  if (!background_) background_ = std::make_unique<Background>();
  return *background_;
}

void PhasedCholeskySolver::dropBackground() {
  Background& job = background();
  job.finish();
  job.analysed = false;
  job.version = -1;
}

void PhasedCholeskySolver::factorInBackground() {
  if (!analysed_) return;
  Background& job = background();
  if (job.thread.joinable()) {
    if (!job.done.load(std::memory_order_acquire)) return;
    adoptBackground(false);
  }
  job.values = values_;
  job.version = valuesVersion_;
  job.done.store(false, std::memory_order_relaxed);
  // The pattern's arrays stay where they are while the job runs (init waits for it), even when
  // this solver is moved.
  job.thread = std::thread([n = n_, starts = rowStarts_.data(), columns = columns_.data(), &job] {
    if (!job.analysed) {
      job.cholesky.setMatrix(n, starts, columns, job.values.data(), true);
      job.analysed = job.cholesky.analyse(SparseCholesky::Method::Llt);
    }
    job.ok = job.analysed && job.cholesky.factorize() && job.cholesky.prepareApproximate();
    job.done.store(true, std::memory_order_release);
  });
}

void PhasedCholeskySolver::waitForBackground() { adoptBackground(true); }

void PhasedCholeskySolver::adoptBackground(bool wait) {
  Background& job = background();
  if (!job.thread.joinable() || (!wait && !job.done.load(std::memory_order_acquire))) return;
  job.finish();
  if (!job.ok || job.version <= factorVersion_) return;
  // The job's factor becomes ours; ours goes to the job, to be overwritten by its next factorisation.
  cholesky_.swapFactors(job.cholesky);
  factorVersion_ = job.version;
  factorCurrent_ = factorVersion_ == valuesVersion_;
}

bool PhasedCholeskySolver::init(const RowSparseMatrix& upper) {
  if (upper.rows() != upper.cols()) {
    dropBackground();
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
  dropBackground();
  analysed_ = factorCurrent_ = false;
  ++valuesVersion_;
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
  // The row that halves the stored entries, for products in two halves.
  splitRow_ =
      static_cast<int>(std::lower_bound(rowStarts.begin(), rowStarts.end(), rowStarts[n] / 2) - rowStarts.begin());
  splitRow_ = std::clamp(splitRow_, 0, n);
  rowStarts_ = rowStarts;
  columns_ = columns;
  values_ = values;
  cholesky_.setMatrix(n_, rowStarts_.data(), columns_.data(), values_.data(), true);
  return true;
}

bool PhasedCholeskySolver::refreshValues(const std::vector<double>& values) {
  if (values.size() != values_.size()) return false;
  std::copy(values.begin(), values.end(), values_.begin());
  ++valuesVersion_;
  factorCurrent_ = false;
  return true;
}

bool PhasedCholeskySolver::analyse() {
  dropBackground();
  factorCurrent_ = false;
  analysed_ = !rowStarts_.empty() && cholesky_.analyse(SparseCholesky::Method::Llt);
  return analysed_;
}

bool PhasedCholeskySolver::refreshValues(const RowSparseMatrix& upper) {
  if (upper.rows() != n_ || upper.cols() != n_ || !samePattern(upper, rowStarts_, columns_)) return false;
  copyValues(upper, values_);
  ++valuesVersion_;
  factorCurrent_ = false;
  return true;
}

bool PhasedCholeskySolver::factor() {
  factorCurrent_ = analysed_ && cholesky_.factorize();
  factorVersion_ = factorCurrent_ ? valuesVersion_ : -1;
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
  // MatrixXd stores its columns one after another, so all right-hand sides go through in a single
  // call.
  return cholesky_.solve(b.data(), x.data(), static_cast<int>(b.cols()));
}

template <int Fixed>
void PhasedCholeskySolver::multiplyRows(int begin, int end, int split, int dynamicColumns, const double* in,
                                        double* out, double* mirrorSecond) const {
  // A fixed count of columns lets the compiler keep a row's sums in registers.
  const int columns = Fixed > 0 ? Fixed : dynamicColumns;
  double fixedSum[Fixed > 0 ? Fixed : 1];
  std::vector<double> dynamicSum(Fixed > 0 ? 0 : columns);
  double* sum = Fixed > 0 ? fixedSum : dynamicSum.data();
  for (int row = begin; row < end; ++row) {
    const double* xr = in + static_cast<size_t>(row) * columns;
    std::fill(sum, sum + columns, 0.0);
    for (int k = rowStarts_[row]; k < rowStarts_[row + 1]; ++k) {
      const int column = columns_[k];
      const double v = values_[k];
      const double* xc = in + static_cast<size_t>(column) * columns;
      for (int m = 0; m < columns; ++m) sum[m] += v * xc[m];
      if (column == row) continue;
      double* yc = column < split ? out + static_cast<size_t>(column) * columns
                                  : mirrorSecond + static_cast<size_t>(column - split) * columns;
      for (int m = 0; m < columns; ++m) yc[m] += v * xr[m];
    }
    double* yr = out + static_cast<size_t>(row) * columns;
    for (int m = 0; m < columns; ++m) yr[m] += sum[m];
  }
}

Eigen::MatrixXd PhasedCholeskySolver::multiply(const Eigen::MatrixXd& x) const {
  const int columns = static_cast<int>(x.cols());
  // Row by row with the columns of x side by side: every stored entry is read once and serves as
  // itself and as its mirror below the diagonal.
  const RowMajorMatrix xRows = x;
  RowMajorMatrix yRows = RowMajorMatrix::Zero(n_, columns);
  const double* in = xRows.data();
  double* out = yRows.data();
  // Two halves of the rows side by side. The second half's mirrors land in its own rows; the first
  // half's land in both, so those in the second half's rows are summed apart and added after.
  const int split = values_.size() >= kLeastEntriesToShare ? splitRow_ : n_;
  std::vector<double> spill(split < n_ ? static_cast<size_t>(n_ - split) * columns : 0, 0.0);
  auto rows = [&](int begin, int end, double* mirrorSecond) {
    if (columns == 3) return multiplyRows<3>(begin, end, split, 3, in, out, mirrorSecond);
    multiplyRows<0>(begin, end, split, columns, in, out, mirrorSecond);
  };
  if (split >= n_) {
    rows(0, n_, nullptr);
    return yRows;
  }
  runPieces(2, [&](int half) {
    if (half == 0)
      rows(0, split, spill.data());
    else
      rows(split, n_, out + static_cast<size_t>(split) * columns);
  });
  double* second = out + static_cast<size_t>(split) * columns;
  for (size_t k = 0; k < spill.size(); ++k) second[k] += spill[k];
  return yRows;
}

int PhasedCholeskySolver::refine(const Eigen::MatrixXd& b, Eigen::MatrixXd& x, double tolerance, int maxIterations,
                                 const Eigen::MatrixXd* product) {
  if (b.rows() != n_ || x.rows() != n_ || x.cols() != b.cols()) return -1;
  if (product && (product->rows() != n_ || product->cols() != b.cols())) return -1;
  adoptBackground(false);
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
    // The most candidates whose combination is defined and stays an extrapolation: a candidate that
    // repeats another but for rounding (a drag solving one angle twice) would take a huge weight
    // times that rounding.
    for (int used = k; used >= 1; --used) {
      Eigen::MatrixXd gram(used, used);
      Eigen::VectorXd right(used);
      for (int p = 0; p < used; ++p) {
        right(p) = basis[p].col(column).dot(b.col(column));
        for (int q = 0; q < used; ++q) gram(p, q) = basis[p].col(column).dot(products[q].col(column));
      }
      const Eigen::LDLT<Eigen::MatrixXd> ldlt(gram);
      const Eigen::VectorXd weights = ldlt.solve(right);
      const bool defined = ldlt.info() == Eigen::Success && ldlt.isPositive() && weights.allFinite() &&
                           (gram * weights - right).norm() <= 1e-9 * right.norm() &&
                           (used == 1 || weights.tail(used - 1).cwiseAbs().maxCoeff() <= kLargestExtrapolationWeight);
      if (!defined) continue;
      start.col(column) *= weights(0);
      for (int p = 1; p < used; ++p) start.col(column) += weights(p) * basis[p].col(column);
      if (product) {
        product->col(column) *= weights(0);
        for (int p = 1; p < used; ++p) product->col(column) += weights(p) * products[p].col(column);
      }
      break;
    }
  }
  return start;
}

}  // namespace corvane
