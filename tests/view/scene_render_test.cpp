// The drawing rules, read off a recording canvas: what each pass draws, in which colours and sizes,
// and which passes run for which options.

#include "view/scene_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "numerics/jet_colormap.h"
#include "sketching/sketch_fixtures.h"
#include "view/flat_sheet.h"
#include "view/headless_view.h"
#include "view/recording_canvas.h"
#include "view/render_parts.h"

namespace corvane {
namespace {

using testing::RectanglePatchTest;

// The table entry supplies red, green and blue only, so the caller picks the alpha. The index is
// used as it stands, without clamping, so it has to be a valid table position already; the tests
// here stay within 0 to 63.
Colour jetWithAlpha(int index, float alpha) {
  const Eigen::Vector3f& c = jetColorMap()[index];
  return {c.x(), c.y(), c.z(), alpha};
}

double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// Returns degrees and accepts vectors of any non-zero length, since both are normalised first. The
// clamp matters because rounding can push the dot product of two nearly parallel unit vectors just
// past 1, where acos gives NaN and would spoil the comparisons made with the result.
double angleBetween(const Eigen::Vector3f& a, const Eigen::Vector3f& b) {
  return degrees(std::acos(std::clamp(double(a.normalized().dot(b.normalized())), -1.0, 1.0)));
}

TEST(FoldSketchColour, JetIndexFollowsTheAngleOverTheBendRange) {
  const struct {
    double angleDegrees, maxBendAng;
    int index;
  } cases[] = {{-180, 180, 0}, {0, 180, 31}, {90, 180, 47}, {180, 180, 63}, {-90, 90, 0},
               {90, 90, 63},   {45, 90, 47}, {120, 90, 63}, {-200, 180, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.angleDegrees) + " of " + std::to_string(c.maxBendAng));
    // The two arguments use different units: the fold angle goes in as radians, the bend range as
    // degrees.
    EXPECT_EQ(foldSketchJetIndex(c.angleDegrees * std::numbers::pi / 180, c.maxBendAng), c.index);
  }
}

// Distance from `p` to the polyline through `points`.
double distanceToLine(const Eigen::Vector3f& p, const Polyline& points) {
  // Stays at this huge value when the polyline has fewer than two points, so a missing centre line
  // shows up as a failed distance check and not as a distance of zero.
  double best = 1e300;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 a = points[i], b = points[i + 1], q(p.x(), p.y());
    // t is the position of the foot of the perpendicular along the segment, clamped so that a
    // point beyond either end is measured to that end. The tiny lower bound on the squared length
    // keeps a repeated point from giving 0 / 0; t is then 0 and the distance is taken to a.
    const double t = std::clamp((q - a).dot(b - a) / std::max((b - a).squaredNorm(), 1e-300), 0.0, 1.0);
    best = std::min(best, (q - (a + t * (b - a))).norm());
  }
  return best;
}

// A wide fold is an opaque light tint of its jet colour reaching exactly its width from its centre
// line; every fold then has its centre line in the jet colour, a valley dashed, a mountain solid.
TEST_F(RectanglePatchTest, FoldSketchesAreLightBandsUnderJetCentreLinesDashedForValleys) {
  // The first fold has width and the second has none, which is why one band but two lines are
  // expected below. The signs differ as well: the positive angle is the valley, the negative one
  // the mountain.
  ASSERT_TRUE(drawFold(1.0, std::numbers::pi / 2, 0.3));
  ASSERT_TRUE(drawFold(1.5, -std::numbers::pi / 4, 0.0));
  // A selected fold adds a "fold centre line" pass, so the selection has to be empty for the exact
  // pass list to hold.
  scene().selectedFolds.clear();
  RecordingCanvas canvas;
  drawFoldSketches(canvas, scene(), wb.sheetParams, wb.renderOptions);
  EXPECT_EQ(canvas.passOrder(), (std::vector<std::string>{"fold band", "fold line"}));

  const auto bands = canvas.pass("fold band");
  ASSERT_EQ(bands.size(), 1u);
  const Batch& band = bands[0]->batch;
  EXPECT_FALSE(band.style.blend);
  // 90 degrees over a range of 180 is entry 47, as in the index table test.
  const Colour jet = jetWithAlpha(47, 1);
  for (int c = 0; c < 3; ++c) {
    EXPECT_GT(band.colour[c], 0.6f) << "light";
    // Mixing a colour with white can only raise a channel, so no channel may fall below the jet
    // colour; the 1e-6 allows for float rounding.
    EXPECT_GE(band.colour[c] + 1e-6f, jet[c]) << "a tint of the jet colour";
  }
  const Polyline& centre = scene().folds[0][0].points;
  // Taking the maximum over all band vertices and comparing it from both sides catches a band that
  // is too narrow as well as one that is too wide.
  double farthest = 0;
  for (const Eigen::Vector3f& p : band.positions) farthest = std::max(farthest, distanceToLine(p, centre));
  EXPECT_NEAR(farthest, 0.3, 1e-5);

  const auto lines = canvas.pass("fold line");
  ASSERT_EQ(lines.size(), 2u);
  // Lines come in the order of the scene's folds, so entry 0 is the valley drawn first. A stipple
  // pattern of 0xFFFF has all sixteen bits set and therefore no gaps.
  EXPECT_TRUE(lines[0]->batch.colour.isApprox(jet));
  EXPECT_NE(lines[0]->batch.style.stipplePattern, 0xFFFF) << "the valley is dashed";
  EXPECT_TRUE(lines[1]->batch.colour.isApprox(jetWithAlpha(foldSketchJetIndex(-std::numbers::pi / 4, 180), 1)));
  EXPECT_EQ(lines[1]->batch.style.stipplePattern, 0xFFFF) << "the mountain is solid";
}

// A fold gets the extra centre line either because it is selected or because showCenterLine is on
// for all of them. The colour is the jet colour with each channel halved and alpha 0.9.
TEST_F(RectanglePatchTest, SelectedFoldsAndShowCenterLineAddDarkerCentreLines) {
  ASSERT_TRUE(drawFold(1.0, std::numbers::pi / 2, 0.3));
  ASSERT_TRUE(drawFold(1.5, std::numbers::pi / 2, 0.3));
  scene().selectedFolds = {1};
  RecordingCanvas selected;
  drawFoldSketches(selected, scene(), wb.sheetParams, wb.renderOptions);
  ASSERT_EQ(selected.pass("fold centre line").size(), 1u);
  const Batch& line = selected.pass("fold centre line")[0]->batch;
  const Colour base = jetWithAlpha(47, 1);
  EXPECT_TRUE(line.colour.isApprox(Colour(base.x() / 2, base.y() / 2, base.z() / 2, 0.9f)));
  // The height of the line proves that selection index 1 means the second fold, the one drawn at
  // 1.5.
  EXPECT_NEAR(line.positions.front().y(), 1.5, 1e-6);

  wb.renderOptions.showCenterLine = 1;
  RecordingCanvas all;
  drawFoldSketches(all, scene(), wb.sheetParams, wb.renderOptions);
  // Fold 1 is still selected here, so a count of two also shows that a fold meeting both
  // conditions gets one centre line, not two.
  EXPECT_EQ(all.pass("fold centre line").size(), 2u);
}

// The mode decides whether a sheet is filled and whether it may have outlines, while showMesh can
// only suppress those outlines. Wireframe with showMesh off therefore expects neither pass, and
// solid line with it off still expects the fill.
TEST_F(RectanglePatchTest, EachMeshModeRunsItsPasses) {
  const struct {
    int mode;
    bool fills, outlines;
  } cases[] = {{kFlatFill, true, false}, {kSmoothFill, true, false}, {kWireFrame, false, true},
               {kSolidLine, true, true}, {kPoints, false, false},    {kNoMesh, false, false}};
  const CSheetMesh& sheet = *scene().meshes[0];
  for (const auto& c : cases) {
    for (int showMesh : {0, 1}) {
      SCOPED_TRACE("MeshMode " + std::to_string(c.mode) + " showMesh " + std::to_string(showMesh));
      wb.renderOptions.MeshMode = c.mode;
      wb.renderOptions.showMesh = showMesh;
      RecordingCanvas canvas;
      // Both views are drawn onto the same canvas; their pass names differ, so each can be counted
      // separately.
      drawFlatSheet(canvas, sheet, wb.renderOptions, false);
      drawSheet3d(canvas, sheet, wb.renderOptions);
      EXPECT_EQ(canvas.pass("flat sheet").size(), c.fills ? 1u : 0u);
      EXPECT_EQ(canvas.pass("sheet").size(), c.fills ? 1u : 0u);
      const size_t outlines = c.outlines && showMesh ? 1u : 0u;
      EXPECT_EQ(canvas.pass("flat sheet outline").size(), outlines);
      EXPECT_EQ(canvas.pass("sheet outline").size(), outlines);
      // The outlines are every edge once, in black.
      for (const char* pass : {"flat sheet outline", "sheet outline"})
        for (const auto* outline : canvas.pass(pass)) {
          EXPECT_EQ(outline->batch.primitive, Primitive::Lines);
          // Two indices per edge, so an edge shared by two faces must not be emitted once for each
          // face.
          EXPECT_EQ(outline->batch.indices.size(), 2 * sheet.n_edges());
          EXPECT_TRUE(outline->batch.colour.isApprox(Colour(0, 0, 0, 1)));
        }
    }
  }
}

// A texture of -1 means none. With showStroke3d on, texture 0 is used whatever TextureMode says,
// which the last case shows by asking for 3 and still expecting 0.
TEST_F(RectanglePatchTest, TexturesFollowTextureModeAndTheRenderedPatternWins) {
  const CSheetMesh& sheet = *scene().meshes[0];
  const struct { int textureMode, showStroke3d, texture; } cases[] = {{0, 0, -1}, {2, 0, 2}, {0, 1, 0}, {3, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("TextureMode " + std::to_string(c.textureMode) + " showStroke3d " + std::to_string(c.showStroke3d));
    wb.renderOptions.TextureMode = c.textureMode;
    wb.renderOptions.showStroke3d = c.showStroke3d;
    RecordingCanvas canvas;
    drawSheet3d(canvas, sheet, wb.renderOptions);
    const Batch& batch = canvas.pass("sheet").at(0)->batch;
    EXPECT_EQ(batch.style.texture, c.texture);
    // A textured batch needs one coordinate per position, and an untextured one must carry none.
    EXPECT_EQ(batch.texCoords.size(), c.texture >= 0 ? batch.positions.size() : 0u);
    EXPECT_TRUE(batch.colour.isApprox(c.texture >= 0 ? Colour(1, 1, 1, 1) : Colour(0.6f, 0.7f, 0.9f, 1)));
  }
}

// Curvatures are stored negative but expected by magnitude. The two maxima equal the values at
// vertex 5: 0.1 * 5 = 0.5 and 0.2 * 5 = 1.0.
TEST(SheetColours, ScaleRuleUsesMaxmapOrTheSheetsOwnMaximum) {
  testing::FlatSheet grid = testing::flatGridSheet(2, 1);
  CSheetMesh& sheet = *grid.mesh;
  for (OpenMesh::VertexHandle v : sheet.vertices()) {
    sheet.vertexScalar(v) = 0.1 * v.idx();
    sheet.gaussCurvature(v) = -0.2 * v.idx();
  }
  sheet.vertexScalarMax = 0.5;
  sheet.gaussKMax = 1.0;
  RenderOptions options;
  // With no colour map switched on the result is empty, not a list of default colours.
  EXPECT_TRUE(sheetCornerColours(sheet, options).empty());

  const struct {
    int showStretch;
    double maxmap;
  } cases[] = {{1, -1}, {1, 0.25}, {0, -1}, {0, 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE("showStretch " + std::to_string(c.showStretch) + " maxmap " + std::to_string(c.maxmap));
    // Curvature stays on in every case, so the cases with showStretch also check that stretch
    // takes precedence over it.
    options.showGaussK = 1;
    options.showStretch = c.showStretch;
    options.maxmap = c.maxmap;
    const std::vector<Colour> colours = sheetCornerColours(sheet, options);
    ASSERT_EQ(colours.size(), 3 * sheet.n_faces());
    size_t k = 0;
    for (OpenMesh::FaceHandle f : sheet.faces()) {
      auto h = sheet.halfedge_handle(f);
      // Colours are laid out face by face, three corners each, starting from the target vertex of
      // the face's own halfedge. k runs on across faces and has to follow this walk exactly.
      for (int corner = 0; corner < 3; ++corner, ++k, h = sheet.next_halfedge_handle(h)) {
        const int v = sheet.to_vertex_handle(h).idx();
        const double value = c.showStretch ? 0.1 * v : 0.2 * v;
        // A negative maxmap selects the sheet's own maximum; zero or more overrides it.
        const double top = c.maxmap >= 0 ? c.maxmap : (c.showStretch ? 0.5 : 1.0);
        // Vertex 1 by stretch with top 0.5 gives 0.2 * 63 = 12.6, so entry 12. Vertex 3 with
        // maxmap 0.25 gives 75.6, which is capped at 63.
        const int index = std::min(63, int(std::trunc(value / top * 63)));
        EXPECT_TRUE(colours[k].head<3>().isApprox(jetColorMap()[index])) << "corner " << k;
      }
    }
  }
}

// A straight sharp fold of 90 degrees: the two sides are planes a right angle apart. At the fold's
// vertices split normals follow each side's plane; the plain vertex normal lies between them.
TEST_F(RectanglePatchTest, SharpFoldCornersTakeTheirSidesNormal) {
  // Angle and width must be set before the stroke is added, because the stroke is turned into a
  // fold with these parameters.
  wb.sheetParams.currentFoldAngle = std::numbers::pi / 2;
  wb.sheetParams.currentFoldWidth = 0;
  ASSERT_TRUE(
      addFoldStroke(testing::toPixels(Polyline{Vec2(-0.2, 1), Vec2(4.2, 1)}), scene(), false, wb.sheetParams, view));
  CSheetMesh& sheet = *scene().meshes[0];
  ASSERT_FALSE(sheet.foldWidthFactors.empty());
  // Without a factor below the threshold the fold would not count as sharp, and the split case
  // below would be testing plain smooth normals.
  ASSERT_LT(sheet.foldWidthFactors[0], wb.renderOptions.sharpNorThres);

  // Returns the largest angle, in degrees, between a corner's shading normal and the normal of its
  // own face, looking only at vertices that lie on a fold.
  auto worstAtFoldCorners = [&](const RenderOptions& options) {
    const std::vector<Eigen::Vector3f> normals = sheetCornerNormals(sheet, options);
    double worst = 0;
    int foldCorners = 0;
    size_t k = 0;
    for (OpenMesh::FaceHandle f : sheet.faces()) {
      auto h = sheet.halfedge_handle(f);
      const auto& n = sheet.normal(f);
      for (int corner = 0; corner < 3; ++corner, ++k, h = sheet.next_halfedge_handle(h)) {
        // Skipping is harmless to the indexing: k and h advance in the loop header, so normals[k]
        // still belongs to the current corner.
        if (sheet.vertexFoldId(sheet.to_vertex_handle(h)) < 0) continue;
        ++foldCorners;
        worst = std::max(worst, angleBetween(normals[k], Eigen::Vector3f(float(n[0]), float(n[1]), float(n[2]))));
      }
    }
    // Guards the upper bounds below, which a run that found no fold corners would meet with its
    // initial 0.
    EXPECT_GT(foldCorners, 0);
    return worst;
  };
  RenderOptions split = wb.renderOptions;
  EXPECT_LT(worstAtFoldCorners(split), 10);
  RenderOptions smooth = split;
  smooth.UseSharpNor = 0;
  // A normal halfway between two planes at a right angle is about 45 degrees from each, so 30
  // separates it clearly from the split result of under 10.
  EXPECT_GT(worstAtFoldCorners(smooth), 30);
  RenderOptions wide = split;
  wide.sharpNorThres = 0;  // no fold counts as sharp
  EXPECT_GT(worstAtFoldCorners(wide), 30);
  RenderOptions faceted = split;
  faceted.SmoothShade = 0;
  // With smooth shading off, each corner takes its face's normal, so only rounding is left.
  EXPECT_LT(worstAtFoldCorners(faceted), 1e-3);
}

TEST_F(RectanglePatchTest, TheViewDrawsItsPassesInOrderAndOverlaysOnlyWhenAsked) {
  ASSERT_TRUE(drawFold(1.0, std::numbers::pi / 2, 0.3));
  scene().selectedFolds.clear();
  HeadlessView view(&wb, 800, 400);
  RecordingCanvas patternOnly;
  // Without overlays just the pattern half is expected; the 3-D sheet is missing from this list
  // too.
  drawView(patternOnly, wb, view, nullptr);
  EXPECT_EQ(patternOnly.passOrder(), (std::vector<std::string>{"divider", "pattern square", "flat sheet",
                                                               "sheet border", "fold band", "fold line"}));

  // These two switches account for the backdrop and ground passes and for the graph passes; the
  // overlay fields below add the rectangle, snap mark and cursor between the pattern and the 3-D
  // sheet.
  wb.renderOptions.ShowGroud = 1;
  wb.renderOptions.showPSLG = 1;
  ViewOverlays overlays;
  overlays.hasSelectionRect = true;
  overlays.rectCorner1 = Eigen::Vector2f(40, 30);
  overlays.snapHalfSize = 6;
  overlays.hasFoldCursor = true;
  overlays.cursorRadius = 10;
  RecordingCanvas full;
  drawView(full, wb, view, &overlays);
  EXPECT_EQ(full.passOrder(),
            (std::vector<std::string>{
                "backdrop",     "divider",      "pattern square", "flat sheet",          "sheet border",
                "fold band",    "fold line",    "graph nodes",    "graph edges",         "graph points",
                "graph edges",  "graph points", "graph edges",    "graph points",        "graph edges",
                "graph points", "graph edges",  "graph points",   "selection rectangle", "snap mark",
                "fold cursor",  "sheet",        "fold edges 3d",  "ground grid",         "ground shadow"}));
  // The 3-D half is drawn through camera 1, in the right half of the view.
  EXPECT_EQ(full.pass("sheet")[0]->viewport, (std::array<int, 4>{400, 0, 400, 400}));
  // The 800 by 400 view is split into two 400 by 400 halves, with the pattern in the left one.
  EXPECT_EQ(full.pass("flat sheet")[0]->viewport, (std::array<int, 4>{0, 0, 400, 400}));
  EXPECT_EQ(full.pass("fold cursor")[0]->batch.positions.size(), 25u);
  EXPECT_EQ(full.pass("ground grid")[0]->batch.positions.size(), 4u * 21);
}

// With a half width of 0 the stroke is a single line in its own translucent green. Closing it
// replaces that colour with opaque magenta, and a positive half width turns the one batch into
// three, all of which must share the colour.
TEST(StrokeOverlay, AClosedStrokeIsMagentaAndAWideOneABandWithCaps) {
  ViewOverlays overlays;
  overlays.currentStroke = std::make_unique<ScreenStroke>(10, 10, 0);
  overlays.currentStroke->points = {{10, 10}, {50, 10}, {90, 10}};
  // The constructor leaves one point and one normal, so both lists are replaced together to keep
  // one normal per point.
  overlays.currentStroke->normals = {{0, -1}, {0, -1}, {0, -1}};
  RecordingCanvas thin;
  drawOverlays(thin, overlays, 200, 100);
  ASSERT_EQ(thin.pass("stroke").size(), 1u);
  EXPECT_EQ(thin.pass("stroke")[0]->batch.style.lineWidth, 3);
  EXPECT_TRUE(thin.pass("stroke")[0]->batch.colour.isApprox(Colour(0, 1, 0, 0.5f)));

  overlays.currentStroke->halfWidth = 5;
  overlays.currentStroke->closed = true;
  RecordingCanvas wide;
  drawOverlays(wide, overlays, 200, 100);
  ASSERT_EQ(wide.pass("stroke").size(), 3u);
  for (const auto* part : wide.pass("stroke")) EXPECT_TRUE(part->batch.colour.isApprox(Colour(1, 0, 1, 1)));
  // Pixel space: (0, 0) is the top-left corner of the view, y downwards.
  const Eigen::Vector4d topLeft = wide.batches[0].projection * Eigen::Vector4d(0, 0, 0, 1);
  EXPECT_NEAR(topLeft.x(), -1, 1e-12);
  EXPECT_NEAR(topLeft.y(), 1, 1e-12);
}

TEST_F(RectanglePatchTest, PatternForTextureFitsTheLayoutSheetAndSetsItsAspect) {
  ASSERT_TRUE(drawFold(1.0, std::numbers::pi / 2, 0.3));
  // As in the sketch test, a leftover selection would add another pass to the exact list.
  scene().selectedFolds.clear();
  // Taken as a mutable reference because the drawing call writes the aspect factors back to the
  // sheet.
  CSheetMesh& sheet = *scene().meshes[0];
  wb.renderOptions.showFoldHint = 0;  // drawn whatever the switch says
  RecordingCanvas canvas;
  drawPatternForTexture(canvas, wb, sheet, 400, 200);
  EXPECT_DOUBLE_EQ(sheet.texAspectU, 0.5);
  EXPECT_DOUBLE_EQ(sheet.texAspectV, 1);
  EXPECT_EQ(canvas.passOrder(), (std::vector<std::string>{"pattern texture sheet", "fold band", "fold line"}));
  ASSERT_EQ(canvas.clears.size(), 1u);
  // The box corner lands on the surface's bottom-left corner.
  const RecordedBatch& first = canvas.batches[0];
  const Eigen::Vector4d corner = first.projection * Eigen::Vector4d(sheet.bboxMin.x(), sheet.bboxMin.y(), 0, 1);
  EXPECT_NEAR(corner.x(), -1, 1e-9);
  EXPECT_NEAR(corner.y(), -1, 1e-9);
}

}  // namespace
}  // namespace corvane
