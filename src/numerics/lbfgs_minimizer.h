#pragma once
// Limited-memory BFGS minimiser with a More-Thuente line search (liblbfgs underneath) for smooth
// unconstrained energies over a vector of doubles. Callers set the fields, then call minimize.

namespace corvane {

// Objective and gradient at x. g arrives filled with zeros, so an energy may add its terms.
using LbfgsEvaluate = void (*)(int n, const double* x, double& f, double* g, void* context);
// Called once per accepted iteration (iteration from 1, evaluations so far).
using LbfgsOnIteration = void (*)(int iteration, int evaluations, int n, const double* x, double f, const double* g,
                                  double gradientNorm, void* context);
// Extra stop test; returning true ends the minimisation.
using LbfgsUserStop = bool (*)(const double* x, double f, const double* g, void* context);

// Why a minimisation ended, in the order the stop tests run.
enum class LbfgsStop {
  BadInput,          // n, m or evaluate missing: nothing was done
  RelativeGradient,  // ||g|| / max(1, ||x||) <= relGradTol
  Gradient,          // ||g|| < gradTol
  StepBounds,        // accepted step outside [stpmin, stpmax]
  MaxIterations,     // iterCount > maxIter
  UserStop,          // userStop returned true
  Cancelled,         // the user asked to stop the work in progress (progress().cancelled())
  LineSearchFailed,  // x holds the last accepted point
};

class LbfgsMinimizer {
 public:
  int n = 0;  // number of variables
  int m = 7;  // stored correction pairs
  LbfgsEvaluate evaluate = nullptr;
  LbfgsOnIteration onIteration = nullptr;
  LbfgsUserStop userStop = nullptr;
  double ftol = 1e-4;   // sufficient decrease of the line search
  double xtol = 1e-16;  // relative width of the line-search interval
  double gtol = 0.9;    // curvature condition of the line search
  double stpmin = 1e-20;
  double stpmax = 1e20;
  double relGradTol = 1e-9;
  double gradTol = 1e-10;
  int maxLineSearchEvals = 20;
  int evalCount = 0;  // output: evaluations of the last minimize
  int iterCount = 0;  // output: accepted iterations of the last minimize
  int maxIter = 100000;
  bool verbose = true;  // print why the minimisation stopped

  // Minimises from the n doubles at x (start point on entry, result on return) with at most
  // maxIter + 1 iterations; context is handed to every callback. Bad input (n or m not positive,
  // no evaluate, no x) prints "please check your input!" on the error console and leaves x
  // untouched. Otherwise x always receives the minimiser's current point, and when verbose the
  // stop reason is printed.
  LbfgsStop minimize(double* x, int maxIter, void* context);
};

}  // namespace corvane
