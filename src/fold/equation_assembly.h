#pragma once
// Least-squares equations over the columns of a variable layout, some of which hold fixed values
// (the seed's): their terms go to the constants, one per axis.

#include <Eigen/SparseCore>
#include <vector>

#include "numerics/sparse_conversion.h"
#include "numerics/types.h"

namespace corvane {

class EquationAssembly {
 public:
  // `renumbered` maps raw columns to solve columns; solve columns from `freeCount` on are fixed,
  // with values fixedValues[column - freeCount] (x, y, z).
  EquationAssembly(std::vector<int> renumbered, int freeCount, std::vector<Vec3> fixedValues)
      : renumbered_(std::move(renumbered)), free_(freeCount), fixed_(std::move(fixedValues)) {}

  // Starts a new equation coefficients . x + constant = 0, one per axis.
  void begin() { ++equations_; }
  void add(int rawColumn, double coefficient) {
    const int c = renumbered_[rawColumn];
    if (c < free_) {
      triplets_.emplace_back(c, equations_ - 1, coefficient);
      return;
    }
    addConstant(coefficient * fixed_[c - free_]);
  }
  void addConstant(const Vec3& constant) {
    for (int axis = 0; axis < 3; ++axis)
      if (constant[axis] != 0) triplets_.emplace_back(free_ + axis, equations_ - 1, constant[axis]);
  }

  int freeCount() const { return free_; }
  int solveColumn(int rawColumn) const { return renumbered_[rawColumn]; }
  const Vec3& fixedValue(int solveColumn) const { return fixed_[solveColumn - free_]; }

  // The equations as columns of a (freeCount + 3) x equations matrix, as normalEquations takes.
  SparseMatrix matrix() const {
    SparseMatrix e(free_ + 3, equations_);
    e.setFromTriplets(triplets_.begin(), triplets_.end());
    return e;
  }

 private:
  std::vector<int> renumbered_;
  int free_;
  std::vector<Vec3> fixed_;
  int equations_ = 0;
  std::vector<Eigen::Triplet<double>> triplets_;
};

}  // namespace corvane
