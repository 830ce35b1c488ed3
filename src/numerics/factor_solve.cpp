#include "numerics/factor_solve.h"

#include <algorithm>

namespace corvane {
namespace {

// The right-hand sides are kept row by row (C values per unknown) so that every factor entry read
// serves all of them.

// A supernodal factor's arrays: per supernode its first column, the start of its row indices and
// the start of its dense column-major block of values.
struct Supernodes {
  explicit Supernodes(const cholmod_factor& factor)
      : super(static_cast<const int*>(factor.super)),
        pi(static_cast<const int*>(factor.pi)),
        px(static_cast<const int*>(factor.px)),
        rows(static_cast<const int*>(factor.s)) {}
  const int *super, *pi, *px, *rows;
};

template <typename Real, int C>
void supernodalForward(const cholmod_factor& factor, const Real* values, double* y, double* below) {
  const Supernodes nodes(factor);
  const int *super = nodes.super, *pi = nodes.pi, *px = nodes.px, *rows = nodes.rows;
  for (size_t s = 0; s < factor.nsuper; ++s) {
    const int k1 = super[s], columns = super[s + 1] - k1;
    const int* rowOf = rows + pi[s];
    const int height = pi[s + 1] - pi[s], extra = height - columns;
    const Real* block = values + px[s];
    std::fill(below, below + static_cast<size_t>(extra) * C, 0.0);
    for (int j = 0; j < columns; ++j) {
      const Real* column = block + static_cast<size_t>(j) * height;
      double* yj = y + static_cast<size_t>(k1 + j) * C;
      const double pivot = column[j];
      double v[C];
      for (int m = 0; m < C; ++m) v[m] = yj[m] /= pivot;
      for (int i = j + 1; i < columns; ++i) {
        double* yi = y + static_cast<size_t>(k1 + i) * C;
        const double l = column[i];
        for (int m = 0; m < C; ++m) yi[m] -= l * v[m];
      }
      const Real* tail = column + columns;
      for (int i = 0; i < extra; ++i) {
        const double l = tail[i];
        for (int m = 0; m < C; ++m) below[i * C + m] += l * v[m];
      }
    }
    for (int i = 0; i < extra; ++i) {
      double* yi = y + static_cast<size_t>(rowOf[columns + i]) * C;
      for (int m = 0; m < C; ++m) yi[m] -= below[i * C + m];
    }
  }
}

template <typename Real, int C>
void supernodalBackward(const cholmod_factor& factor, const Real* values, double* y, double* below) {
  const Supernodes nodes(factor);
  const int *super = nodes.super, *pi = nodes.pi, *px = nodes.px, *rows = nodes.rows;
  for (size_t s = factor.nsuper; s-- > 0;) {
    const int k1 = super[s], columns = super[s + 1] - k1;
    const int* rowOf = rows + pi[s];
    const int height = pi[s + 1] - pi[s], extra = height - columns;
    const Real* block = values + px[s];
    for (int i = 0; i < extra; ++i) {
      const double* yi = y + static_cast<size_t>(rowOf[columns + i]) * C;
      for (int m = 0; m < C; ++m) below[i * C + m] = yi[m];
    }
    for (int j = columns - 1; j >= 0; --j) {
      const Real* column = block + static_cast<size_t>(j) * height;
      double* yj = y + static_cast<size_t>(k1 + j) * C;
      double sum[C];
      for (int m = 0; m < C; ++m) sum[m] = yj[m];
      for (int i = j + 1; i < columns; ++i) {
        const double* yi = y + static_cast<size_t>(k1 + i) * C;
        const double l = column[i];
        for (int m = 0; m < C; ++m) sum[m] -= l * yi[m];
      }
      const Real* tail = column + columns;
      for (int i = 0; i < extra; ++i) {
        const double l = tail[i];
        for (int m = 0; m < C; ++m) sum[m] -= l * below[i * C + m];
      }
      const double pivot = column[j];
      for (int m = 0; m < C; ++m) yj[m] = sum[m] / pivot;
    }
  }
}

template <typename Real, int C>
void simplicialForward(const cholmod_factor& factor, const Real* values, double* y) {
  const int* p = static_cast<const int*>(factor.p);
  const int* rows = static_cast<const int*>(factor.i);
  const int* nz = static_cast<const int*>(factor.nz);
  for (size_t j = 0; j < factor.n; ++j) {
    double* yj = y + j * C;
    const int first = p[j], end = first + nz[j];
    const double pivot = values[first];
    double v[C];
    for (int m = 0; m < C; ++m) v[m] = yj[m] /= pivot;
    for (int k = first + 1; k < end; ++k) {
      double* yi = y + static_cast<size_t>(rows[k]) * C;
      const double l = values[k];
      for (int m = 0; m < C; ++m) yi[m] -= l * v[m];
    }
  }
}

template <typename Real, int C>
void simplicialBackward(const cholmod_factor& factor, const Real* values, double* y) {
  const int* p = static_cast<const int*>(factor.p);
  const int* rows = static_cast<const int*>(factor.i);
  const int* nz = static_cast<const int*>(factor.nz);
  for (size_t j = factor.n; j-- > 0;) {
    double* yj = y + j * C;
    const int first = p[j], end = first + nz[j];
    double sum[C];
    for (int m = 0; m < C; ++m) sum[m] = yj[m];
    for (int k = first + 1; k < end; ++k) {
      const double* yi = y + static_cast<size_t>(rows[k]) * C;
      const double l = values[k];
      for (int m = 0; m < C; ++m) sum[m] -= l * yi[m];
    }
    const double pivot = values[first];
    for (int m = 0; m < C; ++m) yj[m] = sum[m] / pivot;
  }
}

template <typename Real, int C>
void solveColumns(const cholmod_factor& factor, const Real* values, const double* b, double* x,
                  std::vector<double>& work) {
  const size_t n = factor.n;
  const int* perm = static_cast<const int*>(factor.Perm);
  size_t widest = 0;
  if (factor.is_super) {
    const int* super = static_cast<const int*>(factor.super);
    const int* pi = static_cast<const int*>(factor.pi);
    for (size_t s = 0; s < factor.nsuper; ++s)
      widest = std::max(widest, static_cast<size_t>((pi[s + 1] - pi[s]) - (super[s + 1] - super[s])));
  }
  work.resize(n * C + widest * C);
  double* y = work.data();
  double* below = y + n * C;
  for (size_t k = 0; k < n; ++k)
    for (int m = 0; m < C; ++m) y[k * C + m] = b[m * n + static_cast<size_t>(perm[k])];
  if (factor.is_super) {
    supernodalForward<Real, C>(factor, values, y, below);
    supernodalBackward<Real, C>(factor, values, y, below);
  } else {
    simplicialForward<Real, C>(factor, values, y);
    simplicialBackward<Real, C>(factor, values, y);
  }
  for (size_t k = 0; k < n; ++k)
    for (int m = 0; m < C; ++m) x[m * n + static_cast<size_t>(perm[k])] = y[k * C + m];
}

template <typename Real>
void solveAny(const cholmod_factor& factor, const Real* values, const double* b, double* x, int columns,
              std::vector<double>& work) {
  switch (columns) {
    case 1:
      return solveColumns<Real, 1>(factor, values, b, x, work);
    case 2:
      return solveColumns<Real, 2>(factor, values, b, x, work);
    case 3:
      return solveColumns<Real, 3>(factor, values, b, x, work);
    case 4:
      return solveColumns<Real, 4>(factor, values, b, x, work);
    default:
      return;
  }
}

}  // namespace

bool canSolveWithFactor(const cholmod_factor& factor) {
  return factor.is_ll && factor.xtype == CHOLMOD_REAL && factor.dtype == CHOLMOD_DOUBLE &&
         factor.itype == CHOLMOD_INT && factor.x != nullptr && factor.Perm != nullptr &&
         (factor.is_super || (factor.p != nullptr && factor.i != nullptr && factor.nz != nullptr));
}

void solveWithFactor(const cholmod_factor& factor, const double* values, const double* b, double* x, int columns,
                     std::vector<double>& work) {
  solveAny(factor, values, b, x, columns, work);
}

void solveWithFactor(const cholmod_factor& factor, const float* values, const double* b, double* x, int columns,
                     std::vector<double>& work) {
  solveAny(factor, values, b, x, columns, work);
}

}  // namespace corvane
