// Nonlinear foldlet summation at a vertex with three foldlets.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "fold/foldlet_sum.h"
#include "params/sheet_params.h"

namespace corvane {
namespace {

void BM_NonlinearSumOfThreeFoldlets(benchmark::State& state) {
  // The fixed seed gives the same foldlets on every run of a build, so timings can be compared.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> direction(0.0, 3.14159), angle(-2.0, 2.0);
  std::vector<FoldletSum> vertices(1000);
  for (FoldletSum& sum : vertices)
    for (int k = 0; k < 3; ++k) sum.addFoldlet({direction(random), angle(random)});
  const SheetParams params;
  // The foldlets were added before the loop, so only the summation is timed, over the same 1,000
  // vertices in each pass.
  for (auto _ : state)
    for (FoldletSum& sum : vertices) benchmark::DoNotOptimize(sum.sumFoldlets(params));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vertices.size()));
  // Vertices over elapsed time is a rate, and kInvert turns it into time per vertex.
  state.counters["us_per_vertex"] = benchmark::Counter(static_cast<double>(state.iterations() * vertices.size()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NonlinearSumOfThreeFoldlets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
