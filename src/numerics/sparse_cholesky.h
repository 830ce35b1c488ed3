#pragma once
// Sparse Cholesky factorisation of a symmetric matrix (CHOLMOD underneath): fill-reducing
// ordering and symbolic analysis, numeric factorisation, triangular solves. The building block
// of LinearSolver and PhasedCholeskySolver; it prints nothing.

#include <memory>

namespace corvane {

class SparseCholesky {
 public:
  enum class Method {
    Llt,   // LL^T, supernodal where it pays, for positive definite matrices
    Ldlt,  // simplicial LDL^T, for symmetric indefinite but non-singular matrices
  };

  SparseCholesky();
  ~SparseCholesky();
  SparseCholesky(SparseCholesky&&) noexcept;
  SparseCholesky& operator=(SparseCholesky&&) noexcept;
  SparseCholesky(const SparseCholesky&) = delete;
  SparseCholesky& operator=(const SparseCholesky&) = delete;

  // Refers to (does not copy) the lower triangle, diagonal included, of a symmetric n x n matrix
  // in compressed columns with 0-based indices. The arrays must stay alive and in place while
  // this object uses them; their values may change between factorisations. Drops any factor.
  void setMatrix(int n, const int* colStarts, const int* rowIndices, const double* values, bool rowsSorted);

  // Ordering and symbolic factorisation for `method`. False when the analysis fails.
  bool analyse(Method method);

  // Numeric factorisation of the current values over the last analysis. False when there is no
  // analysis, or the matrix is not positive definite (Llt) or has a zero pivot (Ldlt); the
  // factor is then unusable until the next successful factorisation.
  bool factorize();

  // x = A^-1 b for `columns` right-hand sides, each n doubles, stored one after another in b and
  // x. False when there is no valid numeric factor or the solve fails.
  bool solve(const double* b, double* x, int columns);

  // The same with the factor rounded to single precision (made at the first call after each
  // factorisation): x is off by about the matrix's condition number times 6e-8, relative, at half
  // the memory traffic; for a preconditioner. Exact as solve where the factor is not LL^T or columns exceed four.
  bool solveApproximately(const double* b, double* x, int columns);

  // Makes the single-precision copy solveApproximately uses now, rather than at its first call (a
  // factorisation on another thread can so leave the whole job done). False without a valid LL^T factor.
  bool prepareApproximate();

  // Exchanges the analyses and factors (with their workspaces) of this and `other`; each keeps
  // referring to its own matrix arrays. For a factor of values made elsewhere, e.g. on another thread.
  void swapFactors(SparseCholesky& other);

  // Frees the factor and the solve workspace; keeps the matrix reference.
  void clear();

  // True while a numeric factor of the current values is ready for solve.
  bool hasFactor() const;
  // True when the last analysis was for Method::Ldlt.
  bool isLdlt() const;
  // n of the matrix given to setMatrix.
  int size() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corvane
