/*
 * Copies stored entries into plain column arrays, and builds least-squares systems by cutting the
 * matrix and right-hand sides out of one sparse product.
 */
#include "numerics/sparse_conversion.h"

#include "numerics/console.h"

namespace corvane {

CcsArrays lowerCcs(const SparseMatrix& matrix) {
  CcsArrays ccs;
  ccs.colStarts.reserve(matrix.cols() + 1);
  // Enough for a symmetric pattern: 7 entries in 3 columns with a full diagonal keep 5, and 6 are
  // reserved.
  ccs.rowIndices.reserve(matrix.nonZeros() / 2 + matrix.cols());
  ccs.values.reserve(matrix.nonZeros() / 2 + matrix.cols());
  for (int col = 0; col < matrix.outerSize(); ++col) {
    // Taken before the column's entries, so an empty column has the same start as the next one.
    ccs.colStarts.push_back(static_cast<int>(ccs.rowIndices.size()));
    for (SparseMatrix::InnerIterator it(matrix, col); it; ++it) {
      if (it.row() < col) continue;
      ccs.rowIndices.push_back(it.row());
      ccs.values.push_back(it.value());
    }
  }
  ccs.colStarts.push_back(static_cast<int>(ccs.rowIndices.size()));
  return ccs;
}

bool normalEquations(const SparseMatrix& equations, int constantRows, NormalEquations& result) {
  // Signed, so too few rows give a negative m that the test below catches; m = 0 passes.
  const int m = static_cast<int>(equations.rows()) - constantRows;
  if (constantRows < 1 || m < 0) {
    console().errf("normalEquations: %d rows cannot hold %d constant rows\n", static_cast<int>(equations.rows()),
                   constantRows);
    return false;
  }
  const SparseMatrix products = equations * equations.transpose();
  result.matrix = products.topLeftCorner(m, m);
  // Negated because the constants move across the equals sign: the column (2, -6), meaning 2x - 6,
  // gives 4x = 12.
  result.rhs = -Eigen::MatrixXd(products.block(0, m, m, constantRows));
  return true;
}

bool normalEquations2(const SparseMatrix& equations, SparseMatrix& matrix, Eigen::VectorXd& rhs1,
                      Eigen::VectorXd& rhs2) {
  NormalEquations normal;
  if (!normalEquations(equations, 2, normal)) return false;
  matrix = std::move(normal.matrix);
  rhs1 = normal.rhs.col(0);
  rhs2 = normal.rhs.col(1);
  return true;
}

}  // namespace corvane
