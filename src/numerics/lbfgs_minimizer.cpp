/*
 * Minimises a function with liblbfgs, working on a copy of the caller's x. The library calls back
 * through two trampolines: one evaluates value and gradient, the other reports each iteration and
 * runs the stop tests. Both reach the minimizer through a Run passed as the instance pointer. The
 * reason for stopping travels back in that Run, since the library returns only an integer status.
 */
#include "numerics/lbfgs_minimizer.h"

#include <lbfgs.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "numerics/console.h"
#include "numerics/progress.h"

namespace corvane {

namespace {

struct Run {
  LbfgsMinimizer* minimizer;
  void* context;
  std::optional<LbfgsStop> stop;
};

lbfgsfloatval_t evaluateTrampoline(void* instance, const lbfgsfloatval_t* x, lbfgsfloatval_t* g, const int n,
                                   const lbfgsfloatval_t /*step*/) {
  Run& run = *static_cast<Run*>(instance);
  // Zeroed before each evaluation, so evaluate may add up its gradient term by term.
  std::fill(g, g + n, 0.0);
  double f = 0;
  run.minimizer->evaluate(n, x, f, g, run.context);
  ++run.minimizer->evalCount;
  return f;
}

// The first test that holds names the reason, so a converged run reports convergence even if it
// was also cancelled. The norm of x counts only above 1: gnorm 0.002 with xnorm 200 gives 0.00001,
// with xnorm 0.5 it stays 0.002.
std::optional<LbfgsStop> stopTest(const LbfgsMinimizer& mz, const double* x, const double* g, double f, double xnorm,
                                  double gnorm, double step, void* context) {
  if (gnorm / std::max(1.0, xnorm) <= mz.relGradTol) return LbfgsStop::RelativeGradient;
  if (gnorm < mz.gradTol) return LbfgsStop::Gradient;
  if (step < mz.stpmin || step > mz.stpmax) return LbfgsStop::StepBounds;
  if (mz.iterCount > mz.maxIter) return LbfgsStop::MaxIterations;
  if (mz.userStop && mz.userStop(x, f, g, context)) return LbfgsStop::UserStop;
  if (progress().cancelled()) return LbfgsStop::Cancelled;
  return std::nullopt;
}

int progressTrampoline(void* instance, const lbfgsfloatval_t* x, const lbfgsfloatval_t* g, const lbfgsfloatval_t fx,
                       const lbfgsfloatval_t xnorm, const lbfgsfloatval_t gnorm, const lbfgsfloatval_t step, int n,
                       int k, int /*ls*/) {
  Run& run = *static_cast<Run*>(instance);
  LbfgsMinimizer& mz = *run.minimizer;
  // Set before the calls below, because stopTest reads iterCount.
  mz.iterCount = k;
  if (mz.onIteration) mz.onIteration(k, mz.evalCount, n, x, fx, g, gnorm, run.context);
  run.stop = stopTest(mz, x, g, fx, xnorm, gnorm, step, run.context);
  // A nonzero return makes lbfgs end the run.
  return run.stop ? 1 : 0;
}

void printStop(const LbfgsMinimizer& mz, LbfgsStop stop) {
  switch (stop) {
    case LbfgsStop::RelativeGradient:
      console().chatterf("Convergence : ||g||/max(1,||x||) <= %g\n", mz.relGradTol);
      break;
    case LbfgsStop::Gradient:
      console().chatterf("Convergence : ||g|| <=  %g\n", mz.gradTol);
      break;
    case LbfgsStop::StepBounds:
      console().chatter("Convergence: linesearch cannot improve anymore \n");
      break;
    case LbfgsStop::MaxIterations:
      console().chatter("Exceeds max iteration \n");
      break;
    case LbfgsStop::UserStop:
      console().chatter("Satisfy the user-specific stop conditions \n");
      break;
    case LbfgsStop::Cancelled:
      // Sent as a result, not as chatter, so a sink that leaves chatter out still gets it.
      console().out("Stopped: cancelled\n");
      break;
    case LbfgsStop::LineSearchFailed:
      console().out("Linesearch is failed !\n");
      break;
    case LbfgsStop::BadInput:
      break;
  }
}

// Relies on liblbfgs numbering its invalid-argument codes consecutively.
bool isInputError(int status) { return status >= LBFGSERR_INVALID_N && status <= LBFGSERR_INVALID_ORTHANTWISE_END; }

}  // namespace

LbfgsStop LbfgsMinimizer::minimize(double* x, int maxIterations, void* context) {
  maxIter = maxIterations;
  if (n <= 0 || m <= 0 || !evaluate || !x) {
    console().err("please check your input!\n");
    return LbfgsStop::BadInput;
  }
  evalCount = 0;
  iterCount = 0;

  lbfgs_parameter_t param;
  lbfgs_parameter_init(&param);
  param.m = m;
  param.epsilon = relGradTol;
  // Turns off the library's own test on the decrease of the function value.
  param.past = 0;
  param.max_iterations = 0;  // the iteration limit is one of our own stop tests
  param.linesearch = LBFGS_LINESEARCH_MORETHUENTE;
  param.max_linesearch = maxLineSearchEvals;
  param.min_step = stpmin;
  param.max_step = stpmax;
  param.ftol = ftol;
  param.gtol = gtol;
  param.xtol = xtol;

  // Freed however the minimisation ends, also when an evaluation runs out of memory.
  const std::unique_ptr<lbfgsfloatval_t, decltype(&lbfgs_free)> work(lbfgs_malloc(n), &lbfgs_free);
  if (!work) {
    console().err("please check your input!\n");
    return LbfgsStop::BadInput;
  }
  // The library's vectorised builds need the alignment lbfgs_malloc gives, which the caller's x
  // may lack.
  std::copy(x, x + n, work.get());
  Run run{this, context, std::nullopt};
  const int status = lbfgs(n, work.get(), nullptr, evaluateTrampoline, progressTrampoline, &run, &param);
  if (isInputError(status)) {
    console().err("please check your input!\n");
    return LbfgsStop::BadInput;
  }
  // Reached after a cancelled run or a failed line search too, so x then holds the point where
  // lbfgs left off; only bad input leaves x untouched.
  std::copy(work.get(), work.get() + n, x);

  LbfgsStop stop = LbfgsStop::LineSearchFailed;
  // The recorded reason comes first. A start that already meets relGradTol ends before any
  // progress call, leaving run.stop empty, so the status decides; every other status keeps
  // LineSearchFailed.
  if (run.stop)
    stop = *run.stop;
  else if (status == LBFGS_ALREADY_MINIMIZED || status == LBFGS_SUCCESS)
    stop = LbfgsStop::RelativeGradient;
  if (verbose) printStop(*this, stop);
  return stop;
}

}  // namespace corvane
