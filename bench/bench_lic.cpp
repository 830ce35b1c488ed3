// The line-integral-convolution image of a folded square patch of about 50,000 faces (goal: at
// most 0.3 s), with and without its text file, and the streamlines of 20 random seeds, which in
// this circular field close on themselves and so run to the step limit (one step per face).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "design_scene.h"
#include "analysis/field_lic.h"
#include "fold/sheet_patch.h"
#include "analysis/streamlines.h"
#include "mesh/sheet_mesh.h"
#include "params/render_options.h"
#include "silent_console.h"

namespace corvane {
namespace {

constexpr int kVertices = 25000;  // about 50,000 faces

// The folded scene with a fold direction at every vertex, as "calcFoldField" leaves it: circles
// about the patch centre (the smoothing itself takes minutes at this size and the LIC image's cost
// depends only on every pixel having a direction).
DesignScene& foldedScene() {
  static std::unique_ptr<DesignScene> scene;
  if (!scene) {
    SilentConsole silent;
    scene = std::make_unique<DesignScene>(kVertices, 60, true);
    if (scene->ok) {
      const CSheetMesh& mesh = scene->mesh();
      const Vec2 centre(DesignScene::kSide / 2, DesignScene::kSide / 2);
      for (OpenMesh::VertexHandle v : mesh.vertices()) {
        const Vec2 radial = mesh.uv(v) - centre;
        scene->sheetPatch().foldDir[v.idx()] = Vec2(-radial.y(), radial.x()).normalized();
      }
    }
  }
  return *scene;
}

void BM_FieldLic(benchmark::State& state) {
  SilentConsole silent;
  DesignScene& scene = foldedScene();
  if (!scene.ok) state.SkipWithError("the scene could not be built");
  SheetPatch& patch = scene.sheetPatch();
  for (auto _ : state) benchmark::DoNotOptimize(computeFieldLic(patch, ""));
  state.counters["faces"] = static_cast<double>(scene.mesh().n_faces());
  int regions = 0;
  for (size_t i = 0; i + 1 < patch.lic.regionStarts.size(); ++i)
    regions += patch.lic.regionStarts[i + 1] > patch.lic.regionStarts[i] ? 1 : 0;
  state.counters["regions"] = regions;
  state.counters["region_pixels"] = static_cast<double>(patch.lic.regionPixels.size());
}
BENCHMARK(BM_FieldLic)->Unit(benchmark::kMillisecond);

void BM_FieldLicWithText(benchmark::State& state) {
  SilentConsole silent;
  DesignScene& scene = foldedScene();
  if (!scene.ok) state.SkipWithError("the scene could not be built");
  const std::string path = (std::filesystem::temp_directory_path() / "corvane_bench_FieldLIC.txt").string();
  for (auto _ : state) benchmark::DoNotOptimize(computeFieldLic(scene.sheetPatch(), path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_FieldLicWithText)->Unit(benchmark::kMillisecond);

void BM_Streamlines(benchmark::State& state) {
  SilentConsole silent;
  DesignScene& scene = foldedScene();
  if (!scene.ok) state.SkipWithError("the scene could not be built");
  RenderOptions options;  // seed ratio 20
  size_t points = 0;
  for (auto _ : state) {
    generateStreamlines(scene.sheetPatch(), options);
    points = 0;
    for (const Streamline& line : scene.sheetPatch().streamlines) points += line.points.size();
  }
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_Streamlines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
