#pragma once
// Triangular solves with a CHOLMOD LL^T factor (supernodal or simplicial) for a few right-hand
// sides at once, each entry of the factor read once per pass: for three columns CHOLMOD's solve
// copies every supernode into BLAS buffers first, which costs more than the arithmetic. The factor's
// values may also be taken in single precision (a preconditioner's copy, half the memory traffic);
// the right-hand sides and the sums stay in double.

#include <cholmod.h>

#include <utility>
#include <vector>

namespace corvane {

// The largest number of right-hand sides solveWithFactor takes.
constexpr int kFactorSolveColumns = 4;

// What solveWithFactor keeps between calls for one factor: the right-hand sides' workspace, and for
// a supernodal factor the split of its elimination tree into two halves that are solved side by
// side (forward: the halves, then the supernodes above them; backward the other way round), made
// at the first solve. Every solve is split the same way whatever the number of cores. forget()
// must be called when the factor is analysed again.
struct FactorSolveWork {
  struct Half {
    std::vector<std::pair<int, int>> subtrees;  // supernodes [first, last] of each subtree
    std::vector<std::pair<int, int>> columns;   // the factor columns [begin, end) they hold
  };
  void forget() { planned = false; }

  std::vector<double> values;
  bool planned = false;
  bool split = false;  // false: one pass over all supernodes
  Half halves[2];
  std::vector<int> above;  // the supernodes above both halves, increasing
  std::vector<std::pair<int, int>> aboveColumns;
};

// True when `factor` is a numeric LL^T factor that solveWithFactor can use.
bool canSolveWithFactor(const cholmod_factor& factor);

// x = A^-1 b for A = P^T L L^T P given by `factor`, with `columns` (1 to kFactorSolveColumns)
// right-hand sides of n doubles each, stored one after another in b and x (b and x may be the same).
// `values` are the factor's values (factor.x, or a copy of them in single precision). `work` may be
// kept between calls with the same factor.
void solveWithFactor(const cholmod_factor& factor, const double* values, const double* b, double* x, int columns,
                     FactorSolveWork& work);
void solveWithFactor(const cholmod_factor& factor, const float* values, const double* b, double* x, int columns,
                     FactorSolveWork& work);

}  // namespace corvane
