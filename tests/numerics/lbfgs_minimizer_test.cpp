/*
 * Runs the minimizer on small functions with known minima and checks the point reached, the reason
 * for stopping, the counters and the console text. The callbacks are plain functions, and a log
 * they need travels through the context pointer given to minimize. Tests start from
 * rosenbrockMinimizer or set up their own object, then change the one setting under test. Messages
 * about stopping are expected on standard output when verbose is on, while bad input is reported
 * on standard error even when it is off.
 */
#include "numerics/lbfgs_minimizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "support/progress_sinks.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;

// Rosenbrock's function; minimum 0 at (1, 1). Adds into g, so it relies on a zeroed gradient.
void rosenbrock(int, const double* x, double& f, double* g, void*) {
  // At the usual start (-1.2, 1), a is 2.2 and b is -0.44, so f is 4.84 + 19.36 = 24.2 and the
  // gradient is (-215.6, -88).
  const double a = 1 - x[0], b = x[1] - x[0] * x[0];
  f = a * a + 100 * b * b;
  g[0] += -2 * a - 400 * x[0] * b;
  g[1] += 200 * b;
}

LbfgsMinimizer rosenbrockMinimizer() {
  LbfgsMinimizer minimizer;
  minimizer.n = 2;
  minimizer.evaluate = rosenbrock;
  // Quiet by default, so that tests comparing the console text see just what they ask for.
  minimizer.verbose = false;
  return minimizer;
}

TEST(LbfgsMinimizer, FindsRosenbrocksMinimumQuietly) {
  const double starts[][2] = {{-1.2, 1.0}, {2.0, -1.0}, {0.0, 0.0}, {-3.0, 4.0}};
  for (const auto& start : starts) {
    SCOPED_TRACE(::testing::Message() << start[0] << ", " << start[1]);
    ConsoleCapture capture;
    LbfgsMinimizer minimizer = rosenbrockMinimizer();
    double x[2] = {start[0], start[1]};
    minimizer.minimize(x, 1000, nullptr);
    EXPECT_NEAR(x[0], 1.0, 1e-6);
    EXPECT_NEAR(x[1], 1.0, 1e-6);
    EXPECT_GT(minimizer.iterCount, 0);
    // An iteration needs at least one evaluation, and a line search may need several, so the
    // evaluation count can not fall below the iteration count.
    EXPECT_GE(minimizer.evalCount, minimizer.iterCount);
    EXPECT_EQ(capture.all(), "");
  }
}

struct EvaluateLog {
  int calls = 0;
  int dirtyGradients = 0;
};

// A separable quadratic, minimum at (1, 2, ...); counts the gradient entries that arrive
// non-zero, then adds its own terms into g.
void quadraticCheckingGradient(int n, const double* x, double& f, double* g, void* context) {
  auto& log = *static_cast<EvaluateLog*>(context);
  ++log.calls;
  for (int i = 0; i < n; ++i)
    if (g[i] != 0.0) ++log.dirtyGradients;
  f = 0;
  for (int i = 0; i < n; ++i) {
    // The weights 1 to 5 give the axes different curvatures, so no single gradient step from (10,
    // ..., 10) reaches the minimum and evaluate is called again with a used gradient buffer.
    const double d = x[i] - (i + 1);
    f += (i + 1) * d * d;
    g[i] += 2 * (i + 1) * d;
  }
}

TEST(LbfgsMinimizer, EvaluateAlwaysReceivesAZeroedGradient) {
  LbfgsMinimizer minimizer;
  minimizer.n = 5;
  minimizer.evaluate = quadraticCheckingGradient;
  minimizer.verbose = false;
  std::vector<double> x(5, 10.0);
  EvaluateLog log;
  minimizer.minimize(x.data(), 100, &log);
  // More than two calls are needed for the check to mean anything: a fresh buffer could be zero on
  // the first call by luck, but not after terms were added to it.
  EXPECT_GT(log.calls, 2);
  EXPECT_EQ(log.calls, minimizer.evalCount);
  EXPECT_EQ(log.dirtyGradients, 0);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(x[i], i + 1, 1e-6);
}

TEST(LbfgsMinimizer, BadInputIsReportedAndLeavesXUntouched) {
  struct Case {
    const char* name;
    int n, m;
    bool withEvaluate;
  };
  // Each case breaks one input and keeps the other two valid, so a missing check can not hide
  // behind another.
  for (const Case& c : {Case{"n = 0", 0, 7, true}, Case{"m = 0", 2, 0, true}, Case{"no evaluate", 2, 7, false}}) {
    SCOPED_TRACE(c.name);
    ConsoleCapture capture;
    LbfgsMinimizer minimizer = rosenbrockMinimizer();
    minimizer.n = c.n;
    minimizer.m = c.m;
    if (!c.withEvaluate) minimizer.evaluate = nullptr;
    double x[2] = {-1.2, 1.0};
    EXPECT_EQ(minimizer.minimize(x, 100, nullptr), LbfgsStop::BadInput);
    EXPECT_EQ(capture.err(), "please check your input!\n");
    EXPECT_EQ(capture.out(), "");
    EXPECT_EQ(x[0], -1.2);
    EXPECT_EQ(x[1], 1.0);
  }
}

// Holds at any point, so the stop it causes shows where the user's test stands in the order of
// tests.
bool alwaysStop(const double*, double, const double*, void*) { return true; }

struct StopCase {
  const char* name;
  double relGradTol, gradTol;
  int maxIter;
  bool userStop;
  LbfgsStop expected;
  const char* message;
  bool cancelled = false;  // the user asked to stop the work in progress
};

class LbfgsStopTests : public ::testing::TestWithParam<StopCase> {};

TEST_P(LbfgsStopTests, StopsForTheFirstTestThatHoldsAndSaysSoWhenVerbose) {
  const StopCase& c = GetParam();
  for (bool verbose : {true, false}) {
    SCOPED_TRACE(verbose);
    ConsoleCapture capture;
    LbfgsMinimizer minimizer = rosenbrockMinimizer();
    minimizer.verbose = verbose;
    minimizer.relGradTol = c.relGradTol;
    minimizer.gradTol = c.gradTol;
    if (c.userStop) minimizer.userStop = alwaysStop;
    // The optional creates the cancel request just for the cases that want it, and destroys it at
    // the end of the pass so that the next one starts without it.
    std::optional<testing::CancelRequested> stopAsked;
    if (c.cancelled) stopAsked.emplace();
    double x[2] = {-1.2, 1.0};
    EXPECT_EQ(minimizer.minimize(x, c.maxIter, nullptr), c.expected);
    EXPECT_EQ(capture.out(), verbose ? c.message : "");
    EXPECT_EQ(capture.err(), "");
    if (c.expected == LbfgsStop::MaxIterations) {
      // The counter ends one past the limit: a maxIter of 3 stops with iterCount 4, and a maxIter
      // of 0 with 1.
      EXPECT_EQ(minimizer.iterCount, c.maxIter + 1);
    }
    if (c.expected == LbfgsStop::Cancelled) EXPECT_EQ(minimizer.iterCount, 1);  // at the first chance
  }
}

// Where two reasons hold at once the table fixes which one wins: the iteration limit comes before
// the user's test, and the user's test before cancelling. In the Gradient case a relative
// tolerance of 0 keeps that test from holding before the absolute one.
INSTANTIATE_TEST_SUITE_P(
    Rosenbrock, LbfgsStopTests,
    ::testing::Values(
        StopCase{"RelativeGradient", 1e-3, 1e-10, 1000, false, LbfgsStop::RelativeGradient,
                 "Convergence : ||g||/max(1,||x||) <= 0.001\n"},
        StopCase{"Gradient", 0, 1e-2, 1000, false, LbfgsStop::Gradient, "Convergence : ||g|| <=  0.01\n"},
        StopCase{"MaxIterations", 1e-9, 1e-10, 3, false, LbfgsStop::MaxIterations, "Exceeds max iteration \n"},
        StopCase{"MaxIterationsBeforeUserStop", 1e-9, 1e-10, 0, true, LbfgsStop::MaxIterations,
                 "Exceeds max iteration \n"},
        StopCase{"UserStop", 1e-9, 1e-10, 1000, true, LbfgsStop::UserStop,
                 "Satisfy the user-specific stop conditions \n"},
        StopCase{"UserStopBeforeCancel", 1e-9, 1e-10, 1000, true, LbfgsStop::UserStop,
                 "Satisfy the user-specific stop conditions \n", true},
        StopCase{"Cancelled", 1e-9, 1e-10, 100000, false, LbfgsStop::Cancelled, "Stopped: cancelled\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A gradient of the wrong sign: every search direction goes uphill.
void wrongGradient(int, const double* x, double& f, double* g, void*) {
  // At (3, -2) f is 13 and the true gradient is (6, -4), but (-6, 4) is returned. A unit step
  // against it lands on (9, -6), where f is 117, so the line search finds no decrease.
  f = x[0] * x[0] + x[1] * x[1];
  g[0] = -2 * x[0];
  g[1] = -2 * x[1];
}

TEST(LbfgsMinimizer, FailedLineSearchKeepsTheLastAcceptedPoint) {
  for (bool verbose : {true, false}) {
    SCOPED_TRACE(verbose);
    ConsoleCapture capture;
    LbfgsMinimizer minimizer;
    minimizer.n = 2;
    minimizer.evaluate = wrongGradient;
    minimizer.verbose = verbose;
    double x[2] = {3.0, -2.0};
    EXPECT_EQ(minimizer.minimize(x, 100, nullptr), LbfgsStop::LineSearchFailed);
    // Compared exactly, not within a tolerance: no step was accepted, so x must hold the very
    // start values and not a trial point.
    EXPECT_EQ(x[0], 3.0);
    EXPECT_EQ(x[1], -2.0);
    EXPECT_EQ(capture.out(), verbose ? "Linesearch is failed !\n" : "");
  }
}

struct IterationLog {
  std::vector<int> iterations;
  std::vector<int> evaluations;
};

void recordIteration(int iteration, int evaluations, int, const double*, double, const double*, double, void* context) {
  // The context given to minimize reaches this callback as well as evaluate; rosenbrock ignores
  // it, so it can be an IterationLog here.
  auto& log = *static_cast<IterationLog*>(context);
  log.iterations.push_back(iteration);
  log.evaluations.push_back(evaluations);
}

TEST(LbfgsMinimizer, OnIterationSeesEveryIterationAndCountersRestartEachCall) {
  LbfgsMinimizer minimizer = rosenbrockMinimizer();
  minimizer.onIteration = recordIteration;
  // The same minimizer runs twice with a new log, so counters left over from the first call would
  // show up as iterations starting at 6.
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call);
    IterationLog log;
    double x[2] = {-1.2, 1.0};
    EXPECT_EQ(minimizer.minimize(x, 4, &log), LbfgsStop::MaxIterations);
    // With a limit of 4 the callback still sees iteration 5, the one on which the limit is found
    // to be exceeded.
    EXPECT_EQ(log.iterations, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(minimizer.iterCount, 5);
    EXPECT_EQ(log.evaluations.back(), minimizer.evalCount);
  }
}

}  // namespace
}  // namespace corvane
