#pragma once
// Conversions from the sparse matrices that callers assemble (Eigen column-major, usually built
// from triplets) to what the solvers take.

#include <Eigen/Core>
#include <Eigen/SparseCore>
#include <vector>

namespace corvane {

using SparseMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

// Compressed-column arrays with 0-based indices; colStarts has one entry per column plus one.
struct CcsArrays {
  std::vector<int> colStarts;
  std::vector<int> rowIndices;
  std::vector<double> values;
};

// The entries of `matrix` on and below the diagonal (row >= column), column by column in
// increasing order and in stored (increasing row) order within a column: the format
// LinearSolver::factor takes. Entries above the diagonal are dropped.
CcsArrays lowerCcs(const SparseMatrix& matrix);

struct NormalEquations {
  SparseMatrix matrix;  // m x m, symmetric
  Eigen::MatrixXd rhs;  // m x constantRows, one column per right-hand side
};

// Least-squares normal equations of a column matrix of equations: each column is one equation,
// rows 0 .. m-1 hold its coefficients over m variables and the last `constantRows` rows hold
// its constant terms, one per independent right-hand side. With M = E * E^T, `matrix` is the
// leading m x m block of M and rhs column j is -(rows 0 .. m-1 of column m + j of M), so that
// solving matrix * x = rhs.col(j) minimises the sum of squares of (coefficients . x + constant j).
// Returns false with a message when E has fewer than constantRows rows or constantRows < 1.
bool normalEquations(const SparseMatrix& equations, int constantRows, NormalEquations& result);

// normalEquations with two constant rows, the right-hand sides returned separately.
bool normalEquations2(const SparseMatrix& equations, SparseMatrix& matrix, Eigen::VectorXd& rhs1,
                      Eigen::VectorXd& rhs2);

}  // namespace corvane
