#pragma once
// Triangular solves with a CHOLMOD LL^T factor (supernodal or simplicial) for a few right-hand
// sides at once, each entry of the factor read once per pass: for three columns CHOLMOD's solve
// copies every supernode into BLAS buffers first, which costs more than the arithmetic. The factor's
// values may also be taken in single precision (a preconditioner's copy, half the memory traffic);
// the right-hand sides and the sums stay in double.

#include <cholmod.h>

#include <vector>

namespace corvane {

// The largest number of right-hand sides solveWithFactor takes.
constexpr int kFactorSolveColumns = 4;

// True when `factor` is a numeric LL^T factor that solveWithFactor can use.
bool canSolveWithFactor(const cholmod_factor& factor);

// x = A^-1 b for A = P^T L L^T P given by `factor`, with `columns` (1 to kFactorSolveColumns)
// right-hand sides of n doubles each, stored one after another in b and x (b and x may be the same).
// `values` are the factor's values (factor.x, or a copy of them in single precision). `work` is
// resized as needed and may be kept between calls.
void solveWithFactor(const cholmod_factor& factor, const double* values, const double* b, double* x, int columns,
                     std::vector<double>& work);
void solveWithFactor(const cholmod_factor& factor, const float* values, const double* b, double* x, int columns,
                     std::vector<double>& work);

}  // namespace corvane
