// The fold-angle slider on a square patch with four crossing folds, with "true fold angle" off and
// on (second argument): one drag step (a slider position during a drag, 0.05 rad from the last) at
// about 1k to 100k vertices, and at 10k and 100k the release and a full "doDeform" of the same patch
// for comparison. The drag step's folded points are compared with an exact refold at the same angle,
// the release's with a fresh scene folded at that angle; both distances are reported relative to
// the patch's side. DoDeform reports the process's peak resident memory: run it alone
// (--benchmark_filter) for a figure of its own. A drag step shares its work with the other cores and
// factorises on one of them, so its time is wall time and its CPU that of every thread of the
// process: run it on the cores a designer's machine has (taskset -c 0,1 for two).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "design_scene.h"
#include "folded_points.h"
#include "meshing/fold_refresh.h"
#include "silent_console.h"
#include "sketching/fold_slider_drag.h"

namespace corvane {
namespace {

constexpr double kStartDegrees = 60;
constexpr double kStepDegrees = 0.05 * 180 / std::numbers::pi;

using testing::foldedPoints;
using testing::largestDistance;

void BM_DragStep(benchmark::State& state) {
  SilentConsole silent;
  DesignScene design(static_cast<int>(state.range(0)), kStartDegrees, state.range(1) != 0);
  if (!design.ok) return state.SkipWithError("scene not built");
  FoldSliderDrag drag(FoldSlider::Angle, design.params, design.scene, design.view);
  drag.release(kStartDegrees);
  double angle = kStartDegrees;
  for (auto _ : state) {
    angle += kStepDegrees;
    drag.move(angle);
  }
  // Accuracy of one step after an exact fold.
  drag.release(angle);
  drag.move(angle + kStepDegrees);
  const std::vector<Vec3> dragged = foldedPoints(design.mesh());
  drag.release(angle + kStepDegrees);
  state.counters["dragError/side"] = largestDistance(dragged, foldedPoints(design.mesh())) / DesignScene::kSide;
  state.counters["vertices"] = static_cast<double>(design.mesh().n_vertices());
}

void BM_Release(benchmark::State& state) {
  SilentConsole silent;
  DesignScene design(static_cast<int>(state.range(0)), kStartDegrees, state.range(1) != 0);
  if (!design.ok) return state.SkipWithError("scene not built");
  FoldSliderDrag drag(FoldSlider::Angle, design.params, design.scene, design.view);
  double angle = kStartDegrees;
  for (auto _ : state) {
    state.PauseTiming();
    drag.move(angle += kStepDegrees);
    state.ResumeTiming();
    drag.release(angle);
  }
  DesignScene fresh(static_cast<int>(state.range(0)), angle, state.range(1) != 0);
  deformEveryPatch(fresh.scene, fresh.params);
  state.counters["releaseError/side"] =
      largestDistance(foldedPoints(design.mesh()), foldedPoints(fresh.mesh())) / DesignScene::kSide;
}

void BM_DoDeform(benchmark::State& state) {
  SilentConsole silent;
  DesignScene design(static_cast<int>(state.range(0)), kStartDegrees, state.range(1) != 0);
  if (!design.ok) return state.SkipWithError("scene not built");
  for (auto _ : state) deformEveryPatch(design.scene, design.params);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peakMemory/MB"] = static_cast<double>(usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB
  state.counters["vertices"] = static_cast<double>(design.mesh().n_vertices());
}

#define SIZES ->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_DragStep)
    ->ArgsProduct({{1000, 3000, 10000, 30000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK(BM_Release) SIZES->Iterations(4);
BENCHMARK(BM_DoDeform) SIZES->Iterations(3);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
