#pragma once
// Sparse Cholesky solver for symmetric positive definite systems whose pattern stays fixed while
// the values change: the ordering and symbolic analysis run once per pattern, the numeric
// factorisation once per set of values. Reports nothing; failures show only in the returned bool.

#include <Eigen/Core>
#include <Eigen/SparseCore>
#include <memory>
#include <vector>

#include "numerics/sparse_cholesky.h"

namespace corvane {

using RowSparseMatrix = Eigen::SparseMatrix<double, Eigen::RowMajor, int>;
using RowMajorMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

class PhasedCholeskySolver {
 public:
  PhasedCholeskySolver();
  PhasedCholeskySolver(PhasedCholeskySolver&&) noexcept;
  PhasedCholeskySolver& operator=(PhasedCholeskySolver&&) noexcept;
  virtual ~PhasedCholeskySolver();

  // Takes a new pattern and its values: the upper triangle, diagonal included, of a symmetric
  // positive definite n x n matrix, stored by rows. Drops any earlier analysis and factor.
  // Returns false when the matrix is not square.
  bool init(const RowSparseMatrix& upper);

  // The same from arrays: the upper triangle by rows (columns increasing), n = rowStarts.size() - 1.
  // Returns false when the arrays are malformed.
  bool init(const std::vector<int>& rowStarts, const std::vector<int>& columns, const std::vector<double>& values);

  // Ordering and symbolic factorisation of the pattern given to init. False when it fails or
  // init has not run.
  bool analyse();

  // Copies new values of a matrix with exactly the pattern given to init. False (values
  // unchanged) when the pattern differs.
  bool refreshValues(const RowSparseMatrix& upper);

  // New values in the order of the pattern given to init. False (values unchanged) when their
  // number differs.
  bool refreshValues(const std::vector<double>& values);

  // Numeric factorisation of the current values. False when the matrix is not positive
  // definite or analyse has not run.
  bool factor();

  // Starts a numeric factorisation of the current values on another thread and returns at once
  // (nothing when one is still running or analyse has not run). refine takes the new factor up at
  // its first call after it is done, as long as no later values were factorised meanwhile; until
  // then it preconditions with the factor it has. For a drag, whose steps should not wait for a
  // factorisation: which steps see the new factor depends on the machine's load.
  void factorInBackground();
  // Waits for a factorisation started by factorInBackground and takes it up as refine would.
  void waitForBackground();

  // x = A^-1 b for the current values, factoring first when the values changed since the last
  // factorisation. False when factoring fails or b does not have n rows.
  bool solve(const Eigen::VectorXd& b, Eigen::VectorXd& x);
  // The same for several right-hand sides, one per column of b.
  bool solve(const Eigen::MatrixXd& b, Eigen::MatrixXd& x);

  // Improves x, which holds a start with one column per column of b, toward A^-1 b for the
  // current values by conjugate gradients preconditioned with the last factorisation, which may be
  // of earlier values: a few iterations suffice while the values moved little since then, where a
  // factorisation would cost many solves. Factors first when there is no factor at all. Stops when
  // the error estimate the factor gives (M^-1 r) is within `tolerance` of x's largest entry in every
  // entry of every column, adds that estimate to x and returns the iterations it took (from a
  // tolerance of 1e-6 on, the factor serves in single precision, at half the cost); or after
  // `maxIterations`, returning -1 with x at the last iterate (also -1 when the shapes do not fit or
  // factoring fails). `product`, when given, is A x for the current values (bestStart gives it).
  int refine(const Eigen::MatrixXd& b, Eigen::MatrixXd& x, double tolerance, int maxIterations,
             const Eigen::MatrixXd* product = nullptr);

  // The combination of `candidates` (each shaped as b) nearest to A^-1 b for the current values, in
  // A's energy norm, column by column: the best start for refine that earlier solutions offer (a
  // drag's last two solutions give its next one extrapolated by the step it actually takes). The
  // first candidate where the combination is not defined; b's shape of zeros without candidates.
  // `product`, when given, receives A times the start (empty without candidates).
  Eigen::MatrixXd bestStart(const std::vector<const Eigen::MatrixXd*>& candidates, const Eigen::MatrixXd& b,
                            Eigen::MatrixXd* product = nullptr) const;

  // n and the number of stored (upper-triangle) entries of the pattern given to init.
  int size() const { return n_; }
  int nonZeros() const { return static_cast<int>(values_.size()); }
  // True after a successful analyse, until the next init.
  bool isAnalysed() const { return analysed_; }
  // True while a factor of the current or of earlier values is ready for refine.
  bool hasFactor() const { return cholesky_.hasFactor(); }

 private:
  struct Background;

  // A x for the current values, each column of x.
  Eigen::MatrixXd multiply(const Eigen::MatrixXd& x) const;
  // Rows [begin, end) of that product, x and the product stored row by row (`columns` values per
  // row, or Fixed where it is not 0): mirrors that fall at or past `split` go to mirrorSecond, which
  // holds the rows from split on.
  template <int Fixed>
  void multiplyRows(int begin, int end, int split, int columns, const double* in, double* out,
                    double* mirrorSecond) const;
  // The background factorisation's state, made at first use (a moved-from solver has none).
  Background& background();
  // Takes up a finished background factorisation; with `wait`, waits for a running one first.
  void adoptBackground(bool wait);
  // Waits for a running background factorisation and forgets its analysis (the pattern changes).
  void dropBackground();

  int n_ = 0;
  int splitRow_ = 0;  // the row that halves the stored entries
  std::vector<int> rowStarts_;
  std::vector<int> columns_;
  std::vector<double> values_;
  bool analysed_ = false;
  bool factorCurrent_ = false;
  long valuesVersion_ = 0;   // counts the values given
  long factorVersion_ = -1;  // the values cholesky_'s factor is of
  SparseCholesky cholesky_;
  std::unique_ptr<Background> background_;
};

}  // namespace corvane
