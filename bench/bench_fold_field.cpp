// Fold influence, the whole fold-field command and the angle diffusion on square grid sheets of
// about 1k, 10k and 100k vertices with one straight fold along the middle row.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "fold/angle_diffusion.h"
#include "fold/fold_field.h"
#include "fold/fold_field_setup.h"
#include "fold/fold_influence.h"
#include "fold/fold_width_angle.h"
#include "fold/sheet_patch.h"
#include "grid_triangulation.h"
#include "mesh/sheet_mesh.h"
#include "mesh/triangulation_result.h"
#include "params/sheet_params.h"
#include "silent_console.h"

namespace corvane {
namespace {

// n x n points, fold 0 along row n / 2.
TriangulationResult foldedGrid(int n) { return gridWithFolds(n, {}, {n / 2}); }

struct Sheet {
  explicit Sheet(int n) {
    SheetParams params;
    params.SmoothIter = 0;
    mesh = std::make_unique<CSheetMesh>(foldedGrid(n), 1.0, params);
    patch = std::make_unique<SheetPatch>(mesh.get());
    patch->foldAngles = {1.0};
    // Kernels of a few edge lengths: the stencil grows with the squared kernel size.
    mesh->patternAnisoLength = 2.0;
    mesh->widthAnisoLength = 2.0;
    patch->foldWidth.assign(mesh->n_vertices(), 1.0);
    setFoldWidthAngle(*patch, 0, 3.0, 1.0);  // influence radius 3 edges
  }
  std::unique_ptr<CSheetMesh> mesh;
  std::unique_ptr<SheetPatch> patch;
};

int side(benchmark::State& state) { return static_cast<int>(std::lround(std::sqrt(double(state.range(0))))); }

void BM_BuildFoldInfluence(benchmark::State& state) {
  SilentConsole silent;
  Sheet sheet(side(state));
  const SheetParams params;
  for (auto _ : state) buildFoldInfluence(*sheet.patch, params);
  state.counters["items"] = static_cast<double>(sheet.patch->influenceItems[0].size());
}
BENCHMARK(BM_BuildFoldInfluence)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CalcFoldField(benchmark::State& state) {
  SilentConsole silent;
  Sheet sheet(side(state));
  SheetParams params;  // innerIter 100, diffuse iter 15
  setupFoldField(*sheet.patch, params, true);
  for (auto _ : state) calcFoldField(*sheet.patch, params);
}
BENCHMARK(BM_CalcFoldField)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StencilAndDiffusion(benchmark::State& state) {
  SilentConsole silent;
  Sheet sheet(side(state));
  SheetParams params;
  setupFoldField(*sheet.patch, params, true);
  calcFoldField(*sheet.patch, params);
  for (auto _ : state) {
    buildDiffusionStencil(*sheet.patch);
    diffuseFoldAngles(*sheet.patch, params);
  }
  double entries = 0;
  for (const auto& list : sheet.patch->diffusionNeighbours) entries += static_cast<double>(list.size());
  state.counters["entries_per_vertex"] = entries / static_cast<double>(sheet.mesh->n_vertices());
}
BENCHMARK(BM_StencilAndDiffusion)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// As the extra iterations of the deformation build it: from the foldlet field alone, where the
// vertices out of the fold's reach have no direction. Linear in the vertex count.
void BM_StencilFromFoldletField(benchmark::State& state) {
  SilentConsole silent;
  Sheet sheet(side(state));
  SheetParams params;
  setupFoldField(*sheet.patch, params, true);
  for (auto _ : state) buildDiffusionStencil(*sheet.patch);
  double entries = 0, withoutDirection = 0;
  for (const auto& list : sheet.patch->diffusionNeighbours) entries += static_cast<double>(list.size());
  for (const Vec2& d : sheet.patch->foldDir) withoutDirection += hasFoldDirection(d) ? 0 : 1;
  state.counters["entries_per_vertex"] = entries / static_cast<double>(sheet.mesh->n_vertices());
  state.counters["without_direction"] = withoutDirection / static_cast<double>(sheet.mesh->n_vertices());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StencilFromFoldletField)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
