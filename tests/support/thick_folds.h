#pragma once
// Thick folds for tests: solved folds of a given stacking order, and every valid order of n
// segments found by brute force.

#include <algorithm>
#include <numeric>
#include <vector>

#include "thickfold/thick_fold.h"

namespace corvane::testing {

// A thick fold with the given order, solved.
inline ThickFold solvedThickFold(std::vector<int> order, double length, double thickness) {
  ThickFold fold;
  fold.length = length;
  fold.thickness = thickness;
  fold.order = std::move(order);
  fold.dirty = true;
  fold.solveLengths();
  return fold;
}

// Every permutation of 0 .. n - 1 that isValidStackOrder accepts, in lexicographic order.
inline std::vector<std::vector<int>> validStackOrders(int n) {
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::vector<int>> valid;
  do {
    if (isValidStackOrder(order)) valid.push_back(order);
  } while (std::next_permutation(order.begin(), order.end()));
  return valid;
}

}  // namespace corvane::testing
