#pragma once
// Least-squares normal equations A^T A x = -A^T k of many short rows over a fixed structure,
// formed directly: the upper triangle of A^T A by rows (which, read as columns, is the lower
// triangle by columns) and one right-hand side per constant of a row. The structure and the map
// from every product of two row entries to its slot are built once; while the rows keep their
// columns, new values are summed into that structure in place.

#include <Eigen/Core>
#include <vector>

namespace corvane {

// Rows of (column, coefficient) entries and their constants: a row asks
// coefficients . x + constant = 0, one constant per right-hand side.
struct LeastSquaresRows {
  std::vector<int> rowStarts = {0};  // one per row plus one
  std::vector<int> columns;          // no column twice within a row
  std::vector<double> coefficients;  // parallel to columns
  std::vector<double> constants;     // rows x constantCount, row by row
  int constantCount = 3;

  int rowCount() const { return static_cast<int>(rowStarts.size()) - 1; }
  void clear() {
    rowStarts.assign(1, 0);
    columns.clear();
    coefficients.clear();
    constants.clear();
  }
};

class NormalMatrixBuilder {
 public:
  // Takes the structure of `rows` over `unknowns` columns. Returns true when it differs from the
  // structure taken before (the slot map was rebuilt), false when it is the same.
  bool setStructure(int unknowns, const LeastSquaresRows& rows);
  // Sums the products of `rows` (with the structure last given) into the values and the
  // right-hand sides.
  void fill(const LeastSquaresRows& rows);
  // The same where only some rows changed since the last fill or update: their old products are
  // taken out and their new ones summed in, the other rows cost a comparison. The values then differ
  // from a fill's by rounding. The first update fills, and from then on every fill keeps a copy of
  // its rows to compare with (a builder that is only ever filled keeps none); with another structure
  // it fills too.
  void update(const LeastSquaresRows& rows);

  int size() const { return unknowns_; }
  // The upper triangle of A^T A by rows, diagonal first in every row, columns increasing.
  const std::vector<int>& rowStarts() const { return rowStarts_; }
  const std::vector<int>& columnIndices() const { return columns_; }
  const std::vector<double>& values() const { return values_; }
  // unknowns x constantCount: -A^T k.
  const Eigen::MatrixXd& rhs() const { return rhs_; }

 private:
  int unknowns_ = -1;
  std::vector<int> structureStarts_, structureColumns_;  // the rows' structure, to recognise it
  std::vector<int> slots_;                               // per entry pair of every row
  std::vector<int> pairStarts_;                          // per row: its first slot
  std::vector<double> filledCoefficients_, filledConstants_;  // the rows the values hold, once updates came
  bool remembersRows_ = false;
  std::vector<int> rowStarts_, columns_;
  std::vector<double> values_;
  Eigen::MatrixXd rhs_;
};

}  // namespace corvane
