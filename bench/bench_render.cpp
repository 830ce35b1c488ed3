// Drawing speed of the view with the OpenGL back end in an off-screen Mesa context (the same
// software rasteriser a window under Xvfb gets): frames of a large folded sheet with its wireframe,
// and one whole picture of the bundled tote.

#include <benchmark/benchmark.h>

#include <cmath>

#include "files/project_file.h"
#include "gldraw/gl_canvas.h"
#include "grid_triangulation.h"
#include "model/workbench.h"
#include "offscreen/offscreen_context.h"
#include "offscreen/offscreen_snapshot.h"
#include "params/sheet_params.h"
#include "silent_console.h"
#include "view/camera_framing.h"
#include "view/headless_view.h"
#include "view/scene_render.h"

namespace corvane {
namespace {

constexpr int kWidth = 1280, kHeight = 800;

// An n x n grid sheet rolled into a wavy half cylinder, its normals up to date.
std::unique_ptr<CSheetMesh> wavySheet(int n) {
  SheetParams params;
  auto sheet = std::make_unique<CSheetMesh>(gridWithFolds(n, {n / 2}, {}), 1.0, params);
  for (OpenMesh::VertexHandle v : sheet->vertices()) {
    const Vec2& uv = sheet->uv(v);
    const double t = uv.x() / (n - 1) * 3.14159, s = uv.y() / (n - 1);
    sheet->set_point(v, OpenMesh::Vec3d(3 * std::cos(t), 6 * s - 3 + 0.2 * std::sin(8 * t), 3 * std::sin(t)));
  }
  sheet->update_normals();
  return sheet;
}

void drawFrames(benchmark::State& state, int meshMode) {
  SilentConsole quiet;
  OffscreenContext context(kWidth, kHeight);
  if (!context.isReady()) return state.SkipWithError("no off-screen context");
  Workbench workbench;
  workbench.scene->meshes.push_back(wavySheet(int(state.range(0))));
  workbench.renderOptions.MeshMode = meshMode;
  workbench.renderOptions.showMesh = 1;
  GlCanvas canvas(false);
  HeadlessView view(&workbench, kWidth, kHeight);
  frameDesign(view, workbench);
  const ViewOverlays none;
  for (auto _ : state) {
    drawView(canvas, workbench, view, &none);
    context.finish();
  }
  state.counters["faces"] = double(workbench.scene->meshes[0]->n_faces());
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// SOLID_LINE: filled, with the black wireframe over it.
void BM_DrawFoldedSheetWithWireframe(benchmark::State& state) { drawFrames(state, 3); }
// SMOOTH_FILL: filled only.
void BM_DrawFoldedSheet(benchmark::State& state) { drawFrames(state, 1); }
// 101 x 101 points give 20,000 faces; 225 x 225 give 100,352.
BENCHMARK(BM_DrawFoldedSheet)->Arg(101)->Arg(225)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawFoldedSheetWithWireframe)->Arg(101)->Arg(225)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frames without a GPU back end: what building the batches costs.
class NullCanvas : public Canvas {
 public:
  void clear(const Colour&) override {}
  void setViewport(const std::array<int, 4>&) override {}
  void setMatrices(const Eigen::Matrix4d&, const Eigen::Matrix4d&) override {}
  void draw(const Batch& batch) override { benchmark::DoNotOptimize(batch.positions.data()); }
  void setTexture(int, const RgbImage&) override {}
  void setLights(const LightRig&) override {}
};

void BM_BuildBatches(benchmark::State& state) {
  Workbench workbench;
  workbench.scene->meshes.push_back(wavySheet(int(state.range(0))));
  workbench.renderOptions.MeshMode = 3;
  NullCanvas canvas;
  HeadlessView view(&workbench, kWidth, kHeight);
  const ViewOverlays none;
  for (auto _ : state) drawView(canvas, workbench, view, &none);
}
BENCHMARK(BM_BuildBatches)->Arg(101)->Arg(225)->Unit(benchmark::kMillisecond);

void BM_SnapshotOfTheTote(benchmark::State& state) {
  SilentConsole quiet;
  Workbench workbench;
  if (!loadProject(workbench, CORVANE_SOURCE_DIR "/examples/tote/tote.xml"))
    return state.SkipWithError("cannot load the tote");
  RgbImage image;
  for (auto _ : state) benchmark::DoNotOptimize(renderSnapshot(workbench, 1200, 600, image));
}
BENCHMARK(BM_SnapshotOfTheTote)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
