#include "view/render_analysis.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>

#include "analysis/field_lic.h"
#include "analysis/field_sampling.h"
#include "fold/sheet_patch.h"
#include "model/workbench.h"
#include "numerics/jet_colormap.h"
#include "params/render_options.h"
#include "support/straight_fold_patch.h"
#include "support/test_support.h"
#include "view/flat_sheet.h"
#include "view/headless_view.h"
#include "view/recording_canvas.h"
#include "view/scene_render.h"

namespace corvane {
namespace {

using testing::flatGridSheet;
using VH = OpenMesh::VertexHandle;

//   6---7---8
//   | / | / |    a 2 x 2 grid of unit cells; the 3-D points are lifted and sheared (flat_sheet.h)
//   3---4---5
//   | / | / |
//   0---1---2
struct AnalysisFixture : ::testing::Test {
  testing::FlatSheet sheet = flatGridSheet(2, 2);
  SheetPatch patch{sheet.mesh.get()};
  RenderOptions options;
  RecordingCanvas canvas;

  AnalysisFixture() {
    sheet.mesh->reso = 1;
    for (OpenMesh::EdgeHandle e : sheet.mesh->edges()) sheet.mesh->edgeFoldId(e) = -1;  // no fold yet
  }

  size_t vertexCount(std::string_view pass) const {
    size_t count = 0;
    for (const RecordedBatch* b : canvas.pass(pass)) count += b->batch.positions.size();
    return count;
  }
};

TEST_F(AnalysisFixture, GlyphsRunAlongTheFoldDirectionWithArrowsOnRequest) {
  options.showFoldlet = 1;
  patch.foldDir.assign(9, Vec2::Zero());
  patch.foldDir[4] = Vec2(1, 0);
  patch.foldDir[5] = Vec2(0, 2);  // not unit: the glyph still has the set length
  patch.foldAngle.assign(9, std::numbers::pi / 2);
  drawPatternExtras(canvas, *sheet.mesh, patch, options);
  // Half-length axisLen reso / 4 = 0.25, through uv, only where there is a direction.
  ASSERT_EQ(vertexCount("fold glyphs"), 4u);
  const auto& glyphs = canvas.pass("fold glyphs")[0]->batch;
  EXPECT_TRUE(glyphs.positions[0].isApprox(Eigen::Vector3f(0.75f, 1, 0.01f)));
  EXPECT_TRUE(glyphs.positions[1].isApprox(Eigen::Vector3f(1.25f, 1, 0.01f)));
  EXPECT_TRUE(glyphs.positions[3].isApprox(Eigen::Vector3f(2, 1.25f, 0.01f)));
  EXPECT_EQ(vertexCount("fold glyph circles"), 0u);

  RecordingCanvas arrows;
  options.showFoldletArrow = 1;
  patch.foldDir[4] = Vec2(1, 1);  // two non-zero components: circled
  drawPatternExtras(arrows, *sheet.mesh, patch, options);
  canvas = std::move(arrows);
  EXPECT_EQ(vertexCount("fold glyphs"), 2u * (2 + 8));  // each: the segment and four arrow strokes
  EXPECT_EQ(vertexCount("fold glyph circles"), 72u);
}

TEST_F(AnalysisFixture, StencilsAndRegionsThatPointNowhereDrawNothing) {
  options.showAnisoRegion = 1;
  options.showLocalFolds = 1;
  for (int region : {-1, 9, 1000}) {
    SCOPED_TRACE(region);
    options.regionId = region;
    RecordingCanvas empty;
    drawPatternExtras(empty, *sheet.mesh, patch, options);
    drawSheetExtras3d(empty, *sheet.mesh, patch, options);
    for (const RecordedBatch& b : empty.batches) EXPECT_TRUE(b.batch.positions.empty()) << b.batch.pass;
  }
  // Fold edges in 3-D: the selected fold black, the others in their angle's colour, see-through.
  sheet.mesh->edgeFoldId(sheet.mesh->edge_handle(sheet.mesh->find_halfedge(VH(3), VH(4)))) = 0;
  sheet.mesh->edgeFoldId(sheet.mesh->edge_handle(sheet.mesh->find_halfedge(VH(4), VH(5)))) = 1;
  patch.selectedFolds = {1};
  RecordingCanvas edges;
  drawSheetExtras3d(edges, *sheet.mesh, patch, options);
  const auto foldEdges = edges.pass("fold edges 3d");
  ASSERT_EQ(foldEdges.size(), 1u);
  ASSERT_EQ(foldEdges[0]->batch.positions.size(), 4u);
  std::vector<float> alphas = {foldEdges[0]->batch.colours[0].w(), foldEdges[0]->batch.colours[2].w()};
  std::sort(alphas.begin(), alphas.end());
  EXPECT_EQ(alphas, (std::vector<float>{0.3f, 1.0f}));
  // A vertex with an empty weight list draws no stencil.
  options.regionId = 4;
  drawPatternExtras(canvas, *sheet.mesh, patch, options);
  EXPECT_EQ(vertexCount("diffusion stencil centre"), 0u);
  // With weights: the vertex itself large and white, the others by weight.
  patch.diffusionNeighbours[4] = {4, 1, 3};
  patch.diffusionWeights[4] = {0.5, 0.3, 0.2};
  RecordingCanvas stencil;
  drawPatternExtras(stencil, *sheet.mesh, patch, options);
  canvas = std::move(stencil);
  ASSERT_EQ(vertexCount("diffusion stencil centre"), 1u);
  EXPECT_EQ(canvas.pass("diffusion stencil centre")[0]->batch.style.pointSize, 24);
  EXPECT_EQ(vertexCount("diffusion stencil"), 2u);
}

TEST_F(AnalysisFixture, FlatFoldCheckIsAUnitDiscInTwoHalves) {
  options.foldCheckA = 30;
  options.foldCheckT = 0;
  EXPECT_TRUE(showsFoldCheck(options));
  drawFoldCheckFigure(canvas, options);
  const auto fans = canvas.pass("fold check");
  ASSERT_EQ(fans.size(), 2u);
  for (const RecordedBatch* fan : fans) {
    EXPECT_EQ(fan->batch.primitive, Primitive::TriangleFan);
    EXPECT_TRUE(fan->batch.positions[0].isZero());
    for (size_t k = 1; k < fan->batch.positions.size(); ++k) {
      EXPECT_NEAR(fan->batch.positions[k].z(), 0, 1e-6);
      EXPECT_NEAR(fan->batch.positions[k].head<2>().norm(), 1, 1e-6);
    }
  }
  // Tilted by 40 degrees: the rim rises to sin 40 at right angles to the axis.
  RecordingCanvas tilted;
  options.foldCheckT = 40;
  drawFoldCheckFigure(tilted, options);
  float highest = 0;
  for (const RecordedBatch* fan : tilted.pass("fold check"))
    for (const auto& p : fan->batch.positions) highest = std::max(highest, p.z());
  EXPECT_NEAR(highest, std::sin(40 * std::numbers::pi / 180), 1e-3);
  options.foldCheckA = options.foldCheckT = -1;
  EXPECT_FALSE(showsFoldCheck(options));
}

TEST_F(AnalysisFixture, PrincipalDirectionsNeedCurvature) {
  options.showPrinciDir = 1;
  drawPatternExtras(canvas, *sheet.mesh, patch, options);
  EXPECT_EQ(vertexCount("principal directions"), 0u);  // all records zero: below FlatCurvThres
  // A cylinder-like record at vertex 4: k1 = 1 along t1, k2 = 0.
  CCurvature& c = sheet.mesh->curvature(VH(4));
  c.k1 = 1;
  c.d1 = patch.vertexFrames[4].t1;
  RecordingCanvas one;
  drawPatternExtras(one, *sheet.mesh, patch, options);
  canvas = std::move(one);
  ASSERT_EQ(vertexCount("principal directions"), 2u);
  const auto& line = canvas.pass("principal directions")[0]->batch;
  EXPECT_TRUE(line.positions[0].isApprox(Eigen::Vector3f(0.5f, 1, 0)));
  EXPECT_TRUE(line.positions[1].isApprox(Eigen::Vector3f(1.5f, 1, 0)));
}

// Adds a 4 x 2 grid sheet with its sheet patch to the workbench's scene and switches the LIC image
// display on; returns the sheet patch.
SheetPatch& addLicPatch(Workbench& workbench) {
  testing::FlatSheet grid = flatGridSheet(4, 2);
  grid.mesh->updateBoundingBox();
  workbench.scene->meshes.push_back(std::move(grid.mesh));
  CSheetMesh& sheet = *workbench.scene->meshes.back();
  workbench.scene->sheetPatches.push_back(std::make_unique<SheetPatch>(&sheet));
  workbench.renderOptions.showFoldlet = 1;
  workbench.renderOptions.showStreamline = 1;
  return *workbench.scene->sheetPatches.back();
}

// The LIC image is computed once before the repaint that shows it, only where the fold field fits
// the sheet, and drawn as one quad per cell over the sheet's uv box.
TEST(StreamlineImage, IsComputedBeforeTheRepaintAndDrawnCellByCell) {
  testing::ConsoleCapture capture;
  Workbench workbench;
  SheetPatch& patch = addLicPatch(workbench);
  const CSheetMesh& sheet = *patch.mesh;
  RenderOptions& options = workbench.renderOptions;

  patch.foldDir.clear();  // a field that does not fit the sheet: nothing, and nothing said
  prepareStreamlineImages(workbench, "");
  EXPECT_FALSE(patch.streamlinesValid);
  EXPECT_EQ(capture.out() + capture.err(), "");

  patch.foldDir.assign(sheet.n_vertices(), Vec2(1, 0));
  patch.foldAngle.assign(sheet.n_vertices(), std::numbers::pi / 2);
  prepareStreamlineImages(workbench, "");
  ASSERT_TRUE(patch.streamlinesValid);
  const std::vector<float> image = patch.lic.licNoise;
  prepareStreamlineImages(workbench, "");  // still valid: kept as it is
  EXPECT_EQ(patch.lic.licNoise, image);

  for (const bool byAngle : {false, true}) {
    options.showVFrame = byAngle;
    RecordingCanvas canvas;
    drawPatternExtras(canvas, sheet, patch, options);
    ASSERT_EQ(canvas.pass("streamline image").size(), 1u);
    EXPECT_TRUE(canvas.pass("fold glyphs").empty());
    const Batch& cells = canvas.pass("streamline image")[0]->batch;
    constexpr size_t kCells = size_t(FieldLic::kSize) * FieldLic::kSize;
    ASSERT_EQ(cells.positions.size(), 4 * kCells);
    ASSERT_EQ(cells.indices.size(), 6 * kCells);
    EXPECT_TRUE(cells.style.blend);
    Eigen::AlignedBox3f box;
    for (const auto& p : cells.positions) box.extend(p);
    EXPECT_TRUE(box.min().head<2>().isApprox(sheet.bboxMin.head<2>().cast<float>(), 1e-5f));
    EXPECT_TRUE(box.max().head<2>().isApprox(sheet.bboxMax.head<2>().cast<float>(), 1e-5f));
    // Cell (x, y) in the colour of its image value: its first corner sits at the cell's origin.
    const auto colours = licCellColours(patch.lic, byAngle);
    for (const int cell : {0, 1234, int(kCells) - 1}) {
      const auto& c = colours[cell];
      EXPECT_TRUE(cells.colours[4 * cell].isApprox(Colour(c[0], c[1], c[2], c[3]))) << cell;
    }
  }
}

// Only the cells on the sheet are drawn: an image whose right half lies off the sheet draws the
// left half's quads and nothing right of it.
TEST(StreamlineImage, LeavesOutTheCellsOffTheSheet) {
  Workbench workbench;
  SheetPatch& patch = addLicPatch(workbench);
  constexpr int kSize = FieldLic::kSize;
  FieldLic& lic = patch.lic;
  lic.origin = Vec2(0, 0);
  lic.cellSize = Vec2(4.0 / kSize, 2.0 / kSize);
  lic.licNoise.assign(kSize * kSize, 0.5f);
  lic.licAngles.assign(kSize * kSize, 0.0);
  lic.inSheet.assign(kSize * kSize, 0);
  for (int x = 0; x < kSize / 2; ++x)
    for (int y = 0; y < kSize; ++y) lic.inSheet[FieldLic::index(x, y)] = 1;
  RecordingCanvas canvas;
  drawPatternExtras(canvas, *patch.mesh, patch, workbench.renderOptions);
  ASSERT_EQ(canvas.pass("streamline image").size(), 1u);
  const Batch& cells = canvas.pass("streamline image")[0]->batch;
  EXPECT_EQ(cells.positions.size(), 4u * kSize * kSize / 2);
  EXPECT_EQ(cells.indices.size(), 6u * kSize * kSize / 2);
  for (const auto& p : cells.positions) ASSERT_LE(p.x(), 2.0f + 1e-5f);
}

// The image is dumped as text only into the workbench's dump folder (made when missing), never
// into the working folder.
TEST(StreamlineImage, IsDumpedOnlyIntoTheDumpFolder) {
  testing::ConsoleCapture capture;
  testing::ScratchDir dir;
  std::filesystem::current_path(dir.path());
  Workbench workbench;
  SheetPatch& patch = addLicPatch(workbench);
  patch.foldDir.assign(patch.mesh->n_vertices(), Vec2(1, 0));
  patch.foldAngle.assign(patch.mesh->n_vertices(), 0.5);

  prepareStreamlineImages(workbench, kFieldLicFile);  // no dump folder
  ASSERT_TRUE(patch.streamlinesValid);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  workbench.dumpFolder = (dir / "dumps" / "lic").string();
  patch.streamlinesValid = false;
  prepareStreamlineImages(workbench, kFieldLicFile);
  const std::string text = testing::readFile(dir / "dumps" / "lic" / kFieldLicFile);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), FieldLic::kSize);
  EXPECT_EQ(std::count(text.begin(), text.end(), ' '), FieldLic::kSize * FieldLic::kSize);

  std::filesystem::remove_all(dir / "dumps");
  patch.streamlinesValid = false;
  prepareStreamlineImages(workbench, "");  // no dump asked for
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Streamlines traced through a straight fold's field are drawn only in the line mode, as thin lines
// in the pattern half that run along the fold, each point in the glyphs' colour of the fold angle
// there (0.9 jet, angle rule).
TEST(TracedStreamlines, RunAlongAStraightFoldInTheColourOfItsAngle) {
  using testing::StraightFoldPatch;
  testing::ConsoleCapture capture;
  Workbench wb;
  ASSERT_TRUE(StraightFoldPatch::build(wb));
  StraightFoldPatch::traceFromPickedSeeds(wb);
  const CSheetMesh& sheet = *wb.scene->meshes[0];
  const SheetPatch& patch = *wb.scene->sheetPatches[0];
  RenderOptions& options = wb.renderOptions;
  HeadlessView view(&wb, 800, 400);
  const ViewOverlays overlays;

  const struct {
    int showFoldlet, showStreamline;
    bool drawn;
  } modes[] = {{1, kStreamlinesOff, false},
               {1, kStreamlineImage, false},
               {0, kStreamlineLines, false},
               {1, kStreamlineLines, true}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(::testing::Message() << "showFoldlet " << mode.showFoldlet << ", showStreamline "
                                      << mode.showStreamline);
    options.showFoldlet = mode.showFoldlet;
    options.showStreamline = mode.showStreamline;
    RecordingCanvas canvas;
    drawView(canvas, wb, view, &overlays);
    EXPECT_EQ(canvas.pass("streamlines").size(), mode.drawn ? 1u : 0u);
  }

  RecordingCanvas canvas;
  drawView(canvas, wb, view, &overlays);
  const auto drawn = canvas.pass("streamlines");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0]->viewport, (std::array<int, 4>{0, 0, 400, 400}));  // the pattern half
  EXPECT_TRUE(canvas.pass("fold glyphs").empty());
  const Batch& lines = drawn[0]->batch;
  EXPECT_EQ(lines.primitive, Primitive::Lines);
  EXPECT_EQ(lines.style.lineWidth, 1);
  ASSERT_EQ(lines.colours.size(), lines.positions.size());

  const double reso = sheet.reso, oneDegree = std::sin(std::numbers::pi / 180);
  size_t k = 0, along = 0;
  std::set<int> entries;
  for (const Streamline& line : patch.streamlines)
    for (size_t i = 0; i + 1 < line.points.size(); ++i, k += 2) {
      ASSERT_LT(k + 1, lines.positions.size());
      const Vec2 a = line.points[i], b = line.points[i + 1];
      EXPECT_TRUE(lines.positions[k].isApprox(Eigen::Vector3f(float(a.x()), float(a.y()), 0.01f)));
      EXPECT_TRUE(lines.positions[k + 1].isApprox(Eigen::Vector3f(float(b.x()), float(b.y()), 0.01f)));
      // Away from the border, where the field may turn, each step runs along the fold.
      if (StraightFoldPatch::inside(a, reso) && StraightFoldPatch::inside(b, reso)) {
        EXPECT_LT(testing::directionError((b - a).normalized(), StraightFoldPatch::kDirection), oneDegree) << k;
        ++along;
      }
      for (int end = 0; end < 2; ++end) {
        FieldSample sample;
        ASSERT_TRUE(sampleFoldField(sheet, patch, end ? b : a, StraightFoldPatch::kDirection, sample));
        const int entry = jetIndexForAngle(sample.angle);
        entries.insert(entry);
        const Eigen::Vector3f jet = 0.9f * jetColorMap()[entry];
        EXPECT_TRUE(lines.colours[k + end].isApprox(Colour(jet.x(), jet.y(), jet.z(), 1))) << k + end;
      }
    }
  EXPECT_EQ(k, lines.positions.size());
  EXPECT_GE(along, 20u);
  EXPECT_GE(entries.size(), 2u);  // the seed on the fold and those beside it differ
}

}  // namespace
}  // namespace corvane
