// One deformation of square grid sheets of about 1k, 10k and 100k vertices with four folds
// (three columns and one row, so three crossings), whole and by stage, and one shape-matching
// iteration.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "fold/deformation.h"
#include "fold/deformation_solves.h"
#include "fold/fold_transforms.h"
#include "fold/fold_width_angle.h"
#include "fold/shape_matching.h"
#include "fold/sheet_patch.h"
#include "fold/variable_layout.h"
#include "grid_triangulation.h"
#include "mesh/apply_base.h"
#include "mesh/sheet_mesh.h"
#include "mesh/triangulation_result.h"
#include "numerics/sparse_cholesky.h"
#include "params/sheet_params.h"
#include "silent_console.h"

namespace corvane {
namespace {

// n x n points with folds along columns n/4, n/2, 3n/4 and along row n/3.
TriangulationResult foldedGrid(int n) { return gridWithFolds(n, {n / 4, n / 2, 3 * n / 4}, {n / 3}); }

SheetParams benchParams() {
  SheetParams params;
  params.SmoothIter = 0;
  return params;
}

struct Sheet {
  explicit Sheet(int n) {
    mesh = std::make_unique<CSheetMesh>(foldedGrid(n), 1.0, benchParams());
    applyBase(*mesh);
    patch = std::make_unique<SheetPatch>(mesh.get());
    patch->foldAngles = {0.6, -0.9, 0.6, 0.3};
    mesh->patternAnisoLength = 2.0;
    mesh->widthAnisoLength = 2.0;
    for (int id = 0; id < 4; ++id) setFoldWidthAngle(*patch, id, 2.0, patch->foldAngles[id]);
  }
  std::unique_ptr<CSheetMesh> mesh;
  std::unique_ptr<SheetPatch> patch;
};

int side(benchmark::State& state) { return static_cast<int>(std::lround(std::sqrt(double(state.range(0))))); }

void BM_DeformPatch(benchmark::State& state) {
  SilentConsole silent;
  Sheet sheet(side(state));
  const SheetParams params = benchParams();
  for (auto _ : state) deformPatch(*sheet.patch, params, true);
  state.counters["vertices"] = static_cast<double>(sheet.mesh->n_vertices());
}

// One step after the fold field is set up: layout, copies, both solves.
void BM_DeformStep(benchmark::State& state) {
  SilentConsole silent;
  Sheet sheet(side(state));
  const SheetParams params = benchParams();
  deformPatch(*sheet.patch, params, true);
  for (auto _ : state) deformStep(*sheet.patch, params);
}

void BM_FrameSolve(benchmark::State& state) {
  SilentConsole silent;
  Sheet sheet(side(state));
  const SheetParams params = benchParams();
  deformPatch(*sheet.patch, params, true);
  for (auto _ : state) {
    state.PauseTiming();
    buildVariableLayout(*sheet.patch);
    buildCrossingCopies(*sheet.patch);
    state.ResumeTiming();
    solveFrames(*sheet.patch);
  }
}

void BM_FrameSolveSameLayout(benchmark::State& state) {
  SilentConsole silent;
  Sheet sheet(side(state));
  const SheetParams params = benchParams();
  deformPatch(*sheet.patch, params, true);
  for (auto _ : state) solveFrames(*sheet.patch);
}

void BM_PositionSolve(benchmark::State& state) {
  SilentConsole silent;
  Sheet sheet(side(state));
  const SheetParams params = benchParams();
  deformPatch(*sheet.patch, params, true);
  for (auto _ : state) {
    sheet.patch->positionFactorised = false;
    solvePositions(*sheet.patch);
  }
}

// A refold that changed no weight: the factor of the position matrix is kept.
void BM_PositionSolveSameMatrix(benchmark::State& state) {
  SilentConsole silent;
  Sheet sheet(side(state));
  const SheetParams params = benchParams();
  deformPatch(*sheet.patch, params, true);
  for (auto _ : state) solvePositions(*sheet.patch);
}

// CHOLMOD alone on the step's two normal matrices: analyse, factor, solve for x, y and z.
void bareCholesky(const NormalMatrixBuilder& system) {
  SparseCholesky cholesky;
  cholesky.setMatrix(system.size(), system.rowStarts().data(), system.columnIndices().data(), system.values().data(),
                     true);
  Eigen::MatrixXd x(system.size(), 3);
  if (!cholesky.analyse(SparseCholesky::Method::Llt) || !cholesky.factorize() ||
      !cholesky.solve(system.rhs().data(), x.data(), 3))
    std::abort();
  benchmark::DoNotOptimize(x.data());
}

void BM_BareCholmodOfBothSystems(benchmark::State& state) {
  SilentConsole silent;
  Sheet sheet(side(state));
  deformPatch(*sheet.patch, benchParams(), true);
  for (auto _ : state) {
    bareCholesky(sheet.patch->frameSystem);
    bareCholesky(sheet.patch->positionSystem);
  }
  state.counters["frameUnknowns"] = sheet.patch->frameSystem.size();
}

void BM_ShapeMatchingIteration(benchmark::State& state) {
  SilentConsole silent;
  Sheet sheet(side(state));
  SheetParams params = benchParams();
  deformPatch(*sheet.patch, params, true);
  params.iter = 0;
  stepShapeMatching(*sheet.patch, params);  // targets and simulation state in place
  for (auto _ : state) shapeMatchingIteration(*sheet.patch, params);
}

#define SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_DeformPatch) SIZES->Iterations(2);
BENCHMARK(BM_DeformStep) SIZES->Iterations(2);
BENCHMARK(BM_FrameSolve) SIZES->Iterations(2);
BENCHMARK(BM_FrameSolveSameLayout) SIZES->Iterations(2);
BENCHMARK(BM_PositionSolve) SIZES->Iterations(2);
BENCHMARK(BM_PositionSolveSameMatrix) SIZES->Iterations(2);
BENCHMARK(BM_BareCholmodOfBothSystems) SIZES->Iterations(2);
BENCHMARK(BM_ShapeMatchingIteration) SIZES;

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
