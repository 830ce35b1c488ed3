// Base set-up and relax-and-grid: applyBase on a large sheet wrapped round the sample cylinder, the
// hashed pair searches against their all-pairs forms, and "loadRelaxGridize" of a 20,000-vertex
// model.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../tests/mesh/all_pairs_reference.h"
#include "../tests/mesh/sheet_fixtures.h"
#include "commands/base_grid_commands.h"
#include "mesh/apply_base.h"
#include "mesh/base_grid_sample.h"
#include "mesh/base_relaxer.h"
#include "mesh/sheet_mesh.h"
#include "model/workbench.h"
#include "params/sheet_params.h"
#include "silent_console.h"

namespace corvane {
namespace {

// A sheet of 2n x n cells (about 2 n^2 vertices) over [0, 6] x [0, 3] on the cylinder grid: its
// left and right borders meet.
struct CylinderSheet {
  // The mesh is built, tied to the base grid and taken through applyBase once, so a benchmark
  // starts from a sheet whose seams have already been searched. The cell edge is 3 / n, which
  // makes n rows 3 high and 2n columns 6 wide.
  explicit CylinderSheet(int n) {
    SilentConsole silent;
    SheetParams params;
    params.SmoothIter = 0;
    mesh =
        std::make_unique<CSheetMesh>(testing::gridTriangulation(2 * n, n, 3.0 / n, Vec2::Zero(), 0.2), 3.0 / n, params);
    // Must come before applyBase, which works on the grid it finds here. The pointer leads into
    // this very object, so moving a CylinderSheet would leave the mesh pointing at the old one's
    // grid.
    mesh->baseGrid = &grid;
    applyBase(*mesh);
  }
  // Declared before mesh so that it is destroyed after it: the mesh holds a pointer to this grid.
  BaseGrid grid = cylinderSampleGrid();
  std::unique_ptr<CSheetMesh> mesh;
};

void BM_ApplyBaseCylinder(benchmark::State& state) {
  CylinderSheet sheet(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Empties the pairs left by the constructor or by the pass before, so that each pass starts
    // from the same list. The clearing is part of the measured time.
    sheet.mesh->sewPairs.clear();
    applyBase(*sheet.mesh);
    benchmark::DoNotOptimize(sheet.mesh->sewPairs.size());
  }
  state.counters["vertices"] = static_cast<double>(sheet.mesh->n_vertices());
  state.counters["boundary"] = static_cast<double>(sheet.mesh->seamPartner.size());
}
// 100 gives 201 x 101 = 20,301 vertices, 224 gives 449 x 225 = 101,025.
BENCHMARK(BM_ApplyBaseCylinder)->Arg(100)->Arg(224)->Unit(benchmark::kMillisecond);

// Times the seam search alone; the rest of applyBase ran in the constructor, before the loop.
void BM_SeamSearchHashed(benchmark::State& state) {
  CylinderSheet sheet(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    sheet.mesh->sewPairs.clear();
    findBaseSeams(*sheet.mesh);
    benchmark::DoNotOptimize(sheet.mesh->sewPairs.size());
  }
  state.counters["boundary"] = static_cast<double>(sheet.mesh->seamPartner.size());
}
BENCHMARK(BM_SeamSearchHashed)->Arg(224)->Unit(benchmark::kMillisecond);

// The reference form returns its own result, and the count is read from that rather than from the
// mesh. It must keep the size of the hashed benchmark for the two times to be comparable.
void BM_SeamSearchAllPairs(benchmark::State& state) {
  CylinderSheet sheet(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(testing::allPairsSeams(*sheet.mesh).sewPairs.size());
  state.counters["boundary"] = static_cast<double>(sheet.mesh->seamPartner.size());
}
BENCHMARK(BM_SeamSearchAllPairs)->Arg(224)->Unit(benchmark::kMillisecond);

// Two 100 x 100-cell pieces of a model rolled round a cylinder, cut apart along their shared
// column (whose vertices coincide in space): 20,402 vertices.
std::string cutRollModel() {
  constexpr int kCells = 100;
  std::string v, vt, f;
  for (int piece = 0; piece < 2; ++piece) {
    // Number of vertices written before this piece: 0, then 101 x 101 = 10,201.
    const int first = piece * (kCells + 1) * (kCells + 1);
    for (int j = 0; j <= kCells; ++j)
      for (int i = 0; i <= kCells; ++i) {
        // u runs on from one piece to the next: piece 0 with i = 100 and piece 1 with i = 0 both
        // give 0.05 * 100, so their coordinates are written with the same digits. Dividing by the
        // radius 4 makes u the arc length, and the roll ends at 10 / 4 = 2.5 radians, short of a
        // full turn.
        const double u = 0.05 * (piece * kCells + i), y = 0.05 * j, angle = u / 4;
        v += "v " + std::to_string(4 * std::sin(angle)) + " " + std::to_string(y) + " " +
             std::to_string(4 - 4 * std::cos(angle)) + "\n";
        vt += "vt " + std::to_string(u) + " " + std::to_string(y) + "\n";
      }
    for (int j = 0; j < kCells; ++j)
      for (int i = 0; i < kCells; ++i) {
        // OBJ indices start at 1, hence the + 1. The first cell of piece 1 has a = 10202, b =
        // 10203, c = 10304 and d = 10303, and both its triangles share the diagonal a-c.
        const int a = first + j * (kCells + 1) + i + 1, b = a + 1, c = a + kCells + 2, d = a + kCells + 1;
        f += "f " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + "\n";
        f += "f " + std::to_string(a) + " " + std::to_string(c) + " " + std::to_string(d) + "\n";
      }
  }
  return v + vt + f;
}

std::vector<Vec3> cutRollPoints() {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "corvane_bench_roll.obj";
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is loaded.
  std::ofstream(path) << cutRollModel();
  SilentConsole silent;
  CSheetMesh mesh;
  mesh.loadMeshFile(path.string());
  std::filesystem::remove(path);
  std::vector<Vec3> points;
  for (OpenMesh::VertexHandle v : mesh.vertices())
    points.emplace_back(mesh.point(v)[0], mesh.point(v)[1], mesh.point(v)[2]);
  return points;
}

void BM_CoincidentLockHashed(benchmark::State& state) {
  const std::vector<Vec3> points = cutRollPoints();
  // The distance is a thousandth of the 0.05 vertex spacing, too small to pair neighbours, while
  // the 101 vertex pairs along the cut have equal coordinates in the file.
  for (auto _ : state) benchmark::DoNotOptimize(coincidentPairs(points, 0.001 * 0.05).size());
  state.counters["vertices"] = static_cast<double>(points.size());
}
BENCHMARK(BM_CoincidentLockHashed)->Unit(benchmark::kMillisecond);

// Takes the same points and distance as the hashed form. 20,402 points make about 208 million
// distinct pairs.
void BM_CoincidentLockAllPairs(benchmark::State& state) {
  const std::vector<Vec3> points = cutRollPoints();
  for (auto _ : state) benchmark::DoNotOptimize(testing::allPairsCoincident(points, 0.001 * 0.05).size());
  state.counters["vertices"] = static_cast<double>(points.size());
}
BENCHMARK(BM_CoincidentLockAllPairs)->Unit(benchmark::kMillisecond);

void BM_LoadRelaxGridize20k(benchmark::State& state) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "corvane_bench_relax.obj";
  std::ofstream(path) << cutRollModel();
  Workbench workbench;  // iter 100
  SilentConsole silent;
  for (auto _ : state) benchmark::DoNotOptimize(loadRelaxGridize(workbench, path.string()));
  // Read after the loop, since it needs the mesh that loadRelaxGridize leaves in the workbench.
  state.counters["vertices"] = static_cast<double>(workbench.auxMesh->n_vertices());
  std::filesystem::remove(path);
  // Removes the companion file beside the model too; remove just returns false if there is none.
  std::filesystem::remove(path.string() + ".base");
}
BENCHMARK(BM_LoadRelaxGridize20k)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
