#pragma once
// Least-squares equations over the columns of a variable layout, some of which hold fixed values
// (the seed's): their terms go to the constants, one per axis.

#include <vector>

#include "numerics/normal_matrix_builder.h"
#include "numerics/types.h"

namespace corvane {

class EquationAssembly {
 public:
  // `renumbered` maps raw columns to solve columns; solve columns from `freeCount` on are fixed,
  // with values fixedValues[column - freeCount] (x, y, z). The equations are written into `rows`,
  // cleared first: a caller that keeps them between solves keeps their storage too.
  EquationAssembly(LeastSquaresRows& rows, std::vector<int> renumbered, int freeCount, std::vector<Vec3> fixedValues)
      : rows_(rows), renumbered_(std::move(renumbered)), free_(freeCount), fixed_(std::move(fixedValues)) {
    rows_.clear();
    rows_.constantCount = 3;
  }

  // Starts a new equation coefficients . x + constant = 0, one per axis.
  void begin() {
    rows_.rowStarts.push_back(static_cast<int>(rows_.columns.size()));
    rows_.constants.insert(rows_.constants.end(), 3, 0.0);
  }
  void add(int rawColumn, double coefficient) {
    const int c = renumbered_[rawColumn];
    if (c >= free_) {
      addConstant(coefficient * fixed_[c - free_]);
      return;
    }
    // A column met twice in one equation (sewn vertices sharing it) sums.
    for (int e = rows_.rowStarts[rows_.rowStarts.size() - 2]; e < static_cast<int>(rows_.columns.size()); ++e)
      if (rows_.columns[e] == c) {
        rows_.coefficients[e] += coefficient;
        return;
      }
    rows_.columns.push_back(c);
    rows_.coefficients.push_back(coefficient);
    rows_.rowStarts.back() = static_cast<int>(rows_.columns.size());
  }
  void addConstant(const Vec3& constant) {
    double* row = rows_.constants.data() + rows_.constants.size() - 3;
    for (int axis = 0; axis < 3; ++axis) row[axis] += constant[axis];
  }

  int freeCount() const { return free_; }
  const LeastSquaresRows& rows() const { return rows_; }

 private:
  LeastSquaresRows& rows_;
  std::vector<int> renumbered_;
  int free_;
  std::vector<Vec3> fixed_;
};

}  // namespace corvane
