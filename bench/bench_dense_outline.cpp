// A patch from a sketch file whose outline is dense (a circle or a wavy circle of 1k to 100k
// points, radius 5, mesh reso 0.2), as "Load Shapes" builds it: the file read, then the sheet
// meshed. Beside it the triangulation alone of the whole dense outline, to show it grows about
// linearly with the points.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "files/sketch_file.h"
#include "mesh/sheet_mesh.h"
#include "meshing/patch_sheet.h"
#include "meshing/triangulator.h"
#include "model/scene.h"
#include "params/sheet_params.h"
#include "silent_console.h"

namespace corvane {
namespace {

constexpr double kReso = 0.2;

// Argument 1: 0 a circle (all points on one circle, the hardest case for a Delaunay
// triangulation), 1 a circle with twelve waves of 5 % of its radius.
Polyline denseOutline(int points, bool wavy) {
  Polyline outline;
  for (int i = 0; i < points; ++i) {
    const double t = 2 * std::numbers::pi * i / points;
    const double r = 5 * (1 + (wavy ? 0.05 * std::sin(12 * t) : 0.0));
    outline.emplace_back(r * std::cos(t), r * std::sin(t));
  }
  return outline;
}

std::string sketchFileOf(const Polyline& outline, const std::string& name) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream out(path);
  out.precision(17);
  out << "1 0 0\n" << outline.size() << "\n";
  for (const Vec2& p : outline) out << p.x() << ' ' << p.y() << '\n';
  return path;
}

void BM_PatchFromDenseSketchFile(benchmark::State& state) {
  SilentConsole quiet;
  const int points = static_cast<int>(state.range(0));
  const bool wavy = state.range(1) != 0;
  const std::string path = sketchFileOf(denseOutline(points, wavy), "corvane_bench_dense_" +
                                                                        std::to_string(points) + ".skt");
  const SheetParams params;
  size_t faces = 0, outlinePoints = 0;
  for (auto _ : state) {
    Scene scene;
    scene.reso = kReso;
    if (!readSketchFile(scene, path) || buildPatchSheet(scene, 0, params) == 0) {
      state.SkipWithError("the patch was not built");
      break;
    }
    faces = scene.meshes[0]->n_faces();
    outlinePoints = scene.outlines[0][0].size();
  }
  std::filesystem::remove(path);
  state.counters["file_points"] = points;
  state.counters["outline_points"] = static_cast<double>(outlinePoints);
  state.counters["faces"] = static_cast<double>(faces);
}
BENCHMARK(BM_PatchFromDenseSketchFile)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"points", "wavy"})
    ->Unit(benchmark::kMillisecond);

// The outline as it is, every point an input point and every side a segment.
void BM_TriangulateDenseOutline(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const Polyline outline = denseOutline(points, state.range(1) != 0);
  size_t triangles = 0;
  for (auto _ : state) {
    Triangulator t;
    for (const Vec2& p : outline) t.addPoint(p, 0);
    for (int i = 0; i < points; ++i) t.addSegment(i, (i + 1) % points, 0);
    t.setMaxArea(triangleAreaBound(kReso));
    if (!t.compute()) {
      state.SkipWithError("the triangulation failed");
      break;
    }
    triangles = t.result().triangles.size();
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["us_per_point"] = benchmark::Counter(
      static_cast<double>(points), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TriangulateDenseOutline)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"points", "wavy"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
