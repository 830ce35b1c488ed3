#include "numerics/sparse_cholesky.h"

#include <cholmod.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "numerics/factor_solve.h"

namespace corvane {

namespace {

// Flops per entry of L above which the supernodal factorisation is used. Measured on mesh matrices
// with OpenBLAS on two cores: the simplicial one wins below about 150 (scalar mesh Laplacians up to
// ~100k unknowns), the supernodal one above (3 x 3 block matrices from ~5k vertices on).
constexpr double kSupernodalSwitch = 160;

// OpenBLAS's second thread shortens no factorisation of ours measurably (a refold of 10,000
// vertices takes the same wall time with one thread or two) while its spinning costs as much CPU
// again and competes with the window. Looked up at run time: the system BLAS may be another.
void useOneBlasThread() {
  static const bool done = [] {
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads"))) set(1);
    return true;
  }();
  (void)done;
}

}  // namespace

struct SparseCholesky::Impl {
  cholmod_common common;
  cholmod_sparse matrix;  // header over the caller's arrays
  cholmod_factor* factor = nullptr;
  bool numericValid = false;
  Method method = Method::Llt;
  // solve workspace, kept between solves
  cholmod_dense* solution = nullptr;
  cholmod_dense* workY = nullptr;
  cholmod_dense* workE = nullptr;
  FactorSolveWork work;
  std::vector<float> singleValues;  // the factor's values in single precision, for solveApproximately
  bool singleValid = false;

  Impl() {
    useOneBlasThread();
    cholmod_start(&common);
    // Messages are the wrappers' business, not CHOLMOD's.
    common.print = 0;
    common.error_handler = nullptr;
    std::memset(&matrix, 0, sizeof(matrix));
  }

  ~Impl() {
    release();
    cholmod_finish(&common);
  }

  void release() {
    if (factor) cholmod_free_factor(&factor, &common);
    if (solution) cholmod_free_dense(&solution, &common);
    if (workY) cholmod_free_dense(&workY, &common);
    if (workE) cholmod_free_dense(&workE, &common);
    numericValid = false;
    singleValid = false;
    work.forget();
  }
};

SparseCholesky::SparseCholesky() : impl_(std::make_unique<Impl>()) {}
SparseCholesky::~SparseCholesky() = default;
SparseCholesky::SparseCholesky(SparseCholesky&&) noexcept = default;
SparseCholesky& SparseCholesky::operator=(SparseCholesky&&) noexcept = default;

void SparseCholesky::setMatrix(int n, const int* colStarts, const int* rowIndices, const double* values,
                               bool rowsSorted) {
  impl_->release();
  cholmod_sparse& a = impl_->matrix;
  a.nrow = a.ncol = static_cast<size_t>(n);
  a.nzmax = static_cast<size_t>(colStarts[n]);
  a.p = const_cast<int*>(colStarts);
  a.i = const_cast<int*>(rowIndices);
  a.nz = nullptr;
  a.x = const_cast<double*>(values);
  a.z = nullptr;
  a.stype = -1;  // lower triangle stored
  a.itype = CHOLMOD_INT;
  a.xtype = CHOLMOD_REAL;
  a.dtype = CHOLMOD_DOUBLE;
  a.sorted = rowsSorted ? 1 : 0;
  a.packed = 1;
}

bool SparseCholesky::analyse(Method method) {
  impl_->release();
  if (!impl_->matrix.p) return false;
  cholmod_common& c = impl_->common;
  if (method == Method::Llt) {
    c.supernodal = CHOLMOD_AUTO;
    c.supernodal_switch = kSupernodalSwitch;
    c.final_ll = 1;
    c.quick_return_if_not_posdef = 1;
  } else {
    c.supernodal = CHOLMOD_SIMPLICIAL;
    c.final_ll = 0;
  }
  impl_->method = method;
  impl_->factor = cholmod_analyze(&impl_->matrix, &c);
  return impl_->factor != nullptr && c.status == CHOLMOD_OK;
}

bool SparseCholesky::factorize() {
  impl_->numericValid = false;
  impl_->singleValid = false;
  if (!impl_->factor) return false;
  cholmod_common& c = impl_->common;
  if (!cholmod_factorize(&impl_->matrix, impl_->factor, &c)) return false;
  impl_->numericValid = c.status == CHOLMOD_OK && impl_->factor->minor == impl_->factor->n;
  return impl_->numericValid;
}

bool SparseCholesky::solve(const double* b, double* x, int columns) {
  if (!impl_->numericValid || columns < 0) return false;
  const size_t n = impl_->factor->n;
  if (columns >= 1 && columns <= kFactorSolveColumns && canSolveWithFactor(*impl_->factor)) {
    solveWithFactor(*impl_->factor, static_cast<const double*>(impl_->factor->x), b, x, columns, impl_->work);
    return true;
  }
  cholmod_dense rhs;
  std::memset(&rhs, 0, sizeof(rhs));
  rhs.nrow = n;
  rhs.ncol = static_cast<size_t>(columns);
  rhs.nzmax = n * rhs.ncol;
  rhs.d = n;
  rhs.x = const_cast<double*>(b);
  rhs.xtype = CHOLMOD_REAL;
  rhs.dtype = CHOLMOD_DOUBLE;
  if (!cholmod_solve2(CHOLMOD_A, impl_->factor, &rhs, nullptr, &impl_->solution, nullptr, &impl_->workY, &impl_->workE,
                      &impl_->common))
    return false;
  const double* z = static_cast<const double*>(impl_->solution->x);
  std::copy(z, z + rhs.nzmax, x);
  return true;
}

bool SparseCholesky::prepareApproximate() {
  if (!impl_->numericValid || !canSolveWithFactor(*impl_->factor)) return false;
  if (impl_->singleValid) return true;
  const cholmod_factor& factor = *impl_->factor;
  const size_t count = factor.is_super ? factor.xsize : factor.nzmax;
  const double* values = static_cast<const double*>(factor.x);
  impl_->singleValues.assign(values, values + count);
  impl_->singleValid = true;
  return true;
}

bool SparseCholesky::solveApproximately(const double* b, double* x, int columns) {
  if (columns < 1 || columns > kFactorSolveColumns || !prepareApproximate()) return solve(b, x, columns);
  solveWithFactor(*impl_->factor, impl_->singleValues.data(), b, x, columns, impl_->work);
  return true;
}

void SparseCholesky::swapFactors(SparseCholesky& other) {
  std::swap(impl_, other.impl_);
  std::swap(impl_->matrix, other.impl_->matrix);
}

void SparseCholesky::clear() { impl_->release(); }

bool SparseCholesky::hasFactor() const { return impl_->numericValid; }

bool SparseCholesky::isLdlt() const { return impl_->method == Method::Ldlt; }

int SparseCholesky::size() const { return static_cast<int>(impl_->matrix.nrow); }

}  // namespace corvane
