// Meshing a 4 x 4 panel with one hole and three fold strokes at a fine resolution, and the mesh
// construction with its set-up at growing sizes.

#include <benchmark/benchmark.h>

#include "mesh/sheet_mesh.h"
#include "meshing/patch_graph.h"
#include "meshing/patch_sheet.h"
#include "meshing/triangulator.h"
#include "model/scene.h"
#include "numerics/console.h"
#include "params/sheet_params.h"

namespace corvane {
namespace {

// Both benchmarks rebuild the same panel in every iteration with the clock paused, so no pass
// starts from a scene that an earlier one has filled. One takes patch 0 through graph, markers and
// assembly, in that order, before timing the triangulator; the other times buildPatchSheet as a
// whole, with a sink that drops console output swapped in for the run.
class QuietConsole : public ConsoleSink {
 public:
  void write(ConsoleStream, std::string_view) override {}
};

Scene panelScene(double reso) {
  Scene scene;
  scene.reso = reso;
  // The hole spans x 1.5 to 2.5 and y 3 to 3.5, between the folds at x = 1 and x = 3 and above the
  // one at y = 1, so no stroke cuts it; the folds cross at (1, 1) and (3, 1).
  scene.outlines.push_back({Polyline{Vec2(0, 0), Vec2(4, 0), Vec2(4, 4), Vec2(0, 4)},
                            Polyline{Vec2(1.5, 3), Vec2(1.5, 3.5), Vec2(2.5, 3.5), Vec2(2.5, 3), Vec2(1.5, 3)}});
  FoldStroke a, b, c;
  a.points = {Vec2(1, 0), Vec2(1, 4)};
  b.points = {Vec2(3, 0), Vec2(3, 4)};
  c.points = {Vec2(0, 1), Vec2(4, 1)};
  scene.folds.push_back({a, b, c});
  scene.sewingArcs.emplace_back();
  return scene;
}

void BM_TriangulatePanel(benchmark::State& state) {
  const double reso = 0.02 * 100.0 / static_cast<double>(state.range(0));
  size_t triangles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Scene scene = panelScene(reso);
    buildPatchGraph(0, scene);
    computeMarkers(0, scene);
    Triangulator triangulator;
    assembleTriangulation(0, scene, triangulator);
    state.ResumeTiming();
    triangulator.compute();
    triangles = triangulator.result().triangles.size();
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["reso"] = reso;
}
// Argument 100 is reso 0.02.
BENCHMARK(BM_TriangulatePanel)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_BuildPatchSheet(benchmark::State& state) {
  QuietConsole quiet;
  // The sink is a local object, so the previous one must be put back before this function returns.
  ConsoleSink* previous = console().setSink(&quiet);
  const double reso = 0.02 * 100.0 / static_cast<double>(state.range(0));
  const SheetParams params;
  size_t faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Scene scene = panelScene(reso);
    state.ResumeTiming();
    buildPatchSheet(scene, 0, params);
    faces = scene.meshes[0]->n_faces();
  }
  state.counters["faces"] = static_cast<double>(faces);
  // Inverting faces x iterations / time gives seconds per face: 3 iterations of 10,000 faces in
  // 0.06 s yield 2e-6, or 2 us.
  state.counters["us_per_face"] = benchmark::Counter(
      static_cast<double>(faces), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  console().setSink(previous);
}
BENCHMARK(BM_BuildPatchSheet)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
