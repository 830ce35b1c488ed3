// Sheet mesh: point location, construction with its set-up, and the whole-scene OBJ export, on
// regular triangulated grids.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "../tests/mesh/sheet_fixtures.h"
#include "mesh/apply_base.h"
#include "mesh/sheet_mesh.h"
#include "numerics/console.h"
#include "params/sheet_params.h"
#include "silent_console.h"

namespace corvane {
namespace {

// A grid of columns x rows cells (2 faces each) over [0, columns / 100] x [0, rows / 100], jittered.
std::unique_ptr<CSheetMesh> gridSheet(int columns, int rows, Vec2 origin = Vec2::Zero()) {
  // Silences the console only until this function returns, so a caller that needs quiet afterwards
  // holds its own.
  SilentConsole silent;
  auto mesh =
      std::make_unique<CSheetMesh>(testing::gridTriangulation(columns, rows, 0.01, origin, 0.2), 0.01, SheetParams());
  applyBase(*mesh);
  return mesh;
}

void BM_LocateFace100k(benchmark::State& state) {
  const auto mesh = gridSheet(250, 100);  // 50,000 faces over 2.5 x 1
  std::mt19937 random(1);
  std::uniform_real_distribution<double> x(0, 2.5), y(0, 1);
  std::vector<Vec2> queries(100000);
  for (Vec2& q : queries) q = Vec2(x(random), y(random));
  double w[3];
  // Without this first query the index build would be counted in the first timed pass.
  mesh->locateFace(queries[0], w, false);  // builds the index
  for (auto _ : state) {
    long found = 0;
    // A negative result means that no face was found. The comparison binds tighter than +=, so
    // each hit adds 1; w is overwritten by each query.
    for (const Vec2& q : queries) found += mesh->locateFace(q, w, false) >= 0;
    benchmark::DoNotOptimize(found);
  }
  state.counters["faces"] = static_cast<double>(mesh->n_faces());
}
BENCHMARK(BM_LocateFace100k)->Unit(benchmark::kMillisecond);

void BM_LocateFaceIndexBuild(benchmark::State& state) {
  auto mesh = gridSheet(250, 100);
  double w[3];
  for (auto _ : state) {
    // Writing back the same coordinates leaves the geometry as it was, yet forces the next query
    // to rebuild the index. The time therefore holds one build, one setUv and one query.
    mesh->setUv(OpenMesh::VertexHandle(0), mesh->uv(OpenMesh::VertexHandle(0)));  // drops the index
    benchmark::DoNotOptimize(mesh->locateFace(Vec2(1, 0.5), w, false));
  }
}
BENCHMARK(BM_LocateFaceIndexBuild)->Unit(benchmark::kMillisecond);

// The triangulation is made once outside the loop. Each pass times the construction and also the
// destruction of the mesh, which goes out of scope at the end of the pass.
void BM_ConstructSheet(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const TriangulationResult t = testing::gridTriangulation(2 * rows, rows, 0.01, Vec2::Zero(), 0.2);
  SilentConsole silent;
  for (auto _ : state) {
    CSheetMesh mesh(t, 0.01, SheetParams());
    benchmark::DoNotOptimize(mesh.centerVertex);
  }
  // The fit is against the face count, 4 * rows^2, and not the argument: 32 rows give 4,096 faces
  // and 256 give 262,144, so doubling the rows should take about four times as long if the cost is
  // linear.
  state.SetComplexityN(static_cast<int64_t>(t.triangles.size()));
  state.counters["faces"] = static_cast<double>(t.triangles.size());
}
BENCHMARK(BM_ConstructSheet)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_Export2Obj200k(benchmark::State& state) {
  std::vector<std::unique_ptr<CSheetMesh>> owned;
  std::vector<const CSheetMesh*> meshes;
  for (int i = 0; i < 4; ++i) {  // four patches of 50,000 faces
    // Patches are 2.5 wide and start 3 apart, so they do not overlap. The raw pointers stay valid
    // when the owning vector grows, because only the unique_ptrs move.
    owned.push_back(gridSheet(250, 100, Vec2(3.0 * i, 0)));
    meshes.push_back(owned.back().get());
  }
  const std::string path = (std::filesystem::temp_directory_path() / "corvane_bench_export.obj").string();
  for (auto _ : state) {
    if (!exportSheetsToObj(meshes, path)) state.SkipWithError("export failed");
  }
  state.counters["faces"] = 200000;
  // The size must be read before the file is removed; a MB here is 1e6 bytes.
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  std::filesystem::remove(path);
}
BENCHMARK(BM_Export2Obj200k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
