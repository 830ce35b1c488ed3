#include "cutfiles/cut_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cut_file_readers.h"
#include "model/scene.h"
#include "numerics/polyline_ops.h"
#include "numerics/segment_geometry.h"

namespace corvane {
namespace {

using testing::readSvg;
using testing::ScratchDir;

constexpr double kUnit = 10, kAllowance = 4;

//   (0,5) +-----+ (3,5)
//         |     |
//         |  +--+ (3,3) ------+ (6,3)      an L-shaped panel (design units) with a square hole
//         |  |[]|             |            (1..2.6 x 0.8..2.4), a valley fold at x = 4.5, a
//         |  +--+   fold      |            mountain fold at y = 1 from x = 3 to 6, a flat fold,
//   (0,0) +-----------+-------+ (6,0)      and a sewing arc between two border points.
Scene lPanel() {
  Scene scene;
  scene.outlines = {{{Vec2(0, 0), Vec2(6, 0), Vec2(6, 3), Vec2(3, 3), Vec2(3, 5), Vec2(0, 5)},
                     {Vec2(1, 0.8), Vec2(2.6, 0.8), Vec2(2.6, 2.4), Vec2(1, 2.4), Vec2(1, 0.8)}}};
  FoldStroke valley, mountain, flat;
  valley.angle = std::numbers::pi / 2;
  valley.points = {Vec2(4.5, 0), Vec2(4.5, 3)};
  mountain.angle = -std::numbers::pi / 3;
  mountain.points = {Vec2(3, 1), Vec2(6, 1)};
  flat.angle = 0;
  flat.points = {Vec2(0.5, 4), Vec2(2.5, 4)};
  scene.folds = {{valley, mountain, flat}};
  scene.sewingArcs = {{{Vec2(0, 3), Vec2(3, 4)}}};
  return scene;
}

CutSettings settings(double allowance = kAllowance) {
  CutSettings s;
  s.unitMm = kUnit;
  s.allowanceMm = allowance;
  s.name = "panel";
  return s;
}

struct NearestPoint {
  double distance = INFINITY;
  bool atCorner = false;  // the nearest point is a point of the loop, not inside a segment
};

NearestPoint nearestOn(const Polyline& loop, const Vec2& p) {
  NearestPoint nearest;
  for (size_t i = 0; i < loop.size(); ++i) {
    const SegmentClosestPoint c = closestPointOnSegment(p, loop[i], loop[(i + 1) % loop.size()]);
    const double distance = std::sqrt(c.squaredDistance);
    if (distance < nearest.distance) nearest = {distance, c.t < 1e-9 || c.t > 1 - 1e-9};
  }
  return nearest;
}

// Points every `step` along the closed loop, corners included.
Polyline samples(const Polyline& loop, double step) {
  Polyline points;
  for (size_t i = 0; i < loop.size(); ++i) {
    const Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
    const int pieces = std::max(1, static_cast<int>(std::ceil((b - a).norm() / step)));
    for (int k = 0; k < pieces; ++k) points.push_back(a + (b - a) * (double(k) / pieces));
  }
  return points;
}

std::vector<testing::SvgShape> shapesOn(const testing::SvgReading& svg, const std::string& layer) {
  std::vector<testing::SvgShape> shapes;
  for (const auto& shape : svg.shapes)
    if (shape.layer == layer) shapes.push_back(shape);
  return shapes;
}

// The SVG is XML whose user unit is the millimetre: the root's width and height in mm equal its
// viewBox, nothing is transformed, and the six layers are groups named by their ids.
TEST(CutSvg, IsMillimetreXmlWithOneGroupPerLayer) {
  ScratchDir dir;
  const std::string path = (dir / "out/panel.svg").string();  // the folder is made
  ASSERT_TRUE(exportCutFile(lPanel(), settings(), CutFormat::Svg, CutPaper::A4, path));
  const testing::SvgReading svg = readSvg(path);
  ASSERT_TRUE(svg.parsed);
  ASSERT_EQ(svg.width.substr(svg.width.size() - 2), "mm");
  const double width = std::stod(svg.width), height = std::stod(svg.height);
  EXPECT_EQ(svg.viewBox,
            "0,0," + svg.width.substr(0, svg.width.size() - 2) + "," + svg.height.substr(0, svg.height.size() - 2));
  // Outline 60 x 50 mm, allowance on both sides, the sheet's margins.
  EXPECT_NEAR(width, 60 + 2 * kAllowance + 2 * kCutSheetMargin, 1e-9);
  EXPECT_NEAR(height, 50 + 2 * kAllowance + 2 * kCutSheetMargin, 1e-9);
  EXPECT_FALSE(svg.hasTransform);
  EXPECT_EQ(svg.layers, (std::vector<std::string>{"cut", "sew", "mountain", "valley", "notch", "text"}));
}

// The sew line is the outline and the hole at true scale; the cut line runs at the allowance
// outside the outline and inside the hole: every point of the sew line lies at the allowance from
// the cut line, and no point of the cut line comes nearer (its mitred corners lie farther out).
TEST(CutSvg, CutLineRunsAtTheAllowanceFromTheSewLine) {
  ScratchDir dir;
  const std::string path = (dir / "panel.svg").string();
  const Scene scene = lPanel();
  ASSERT_TRUE(exportCutFile(scene, settings(), CutFormat::Svg, CutPaper::A4, path));
  const testing::SvgReading svg = readSvg(path);
  const auto sew = shapesOn(svg, "sew"), cut = shapesOn(svg, "cut");
  ASSERT_EQ(sew.size(), 2u);
  ASSERT_EQ(cut.size(), 2u);
  double sewLength = 0;
  for (const auto& loop : sew) sewLength += polylineLength(loop.points, true);
  const double perimeter = polylineLength(scene.outlines[0][0], true) + polylineLength(scene.outlines[0][1], false);
  EXPECT_NEAR(sewLength, perimeter * kUnit, 1e-6 * perimeter * kUnit);

  // Which cut loop belongs to which sew loop: the outline's is the larger of each.
  auto byArea = [](const auto& a, const auto& b) {
    return std::abs(loopSignedArea(a.points)) > std::abs(loopSignedArea(b.points));
  };
  auto sewSorted = sew, cutSorted = cut;
  std::sort(sewSorted.begin(), sewSorted.end(), byArea);
  std::sort(cutSorted.begin(), cutSorted.end(), byArea);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k == 0 ? "outline" : "hole");
    const Polyline& sewLoop = sewSorted[k].points;
    const Polyline& cutLoop = cutSorted[k].points;
    // Mitred corners: a cut point lies at the allowance from the sew line wherever its nearest sew
    // point is inside an edge, and farther (up to the mitre's tip) where that is a corner.
    int atAllowance = 0;
    for (const Vec2& p : samples(cutLoop, 0.25)) {
      const NearestPoint nearest = nearestOn(sewLoop, p);
      if (nearest.atCorner) {
        EXPECT_GT(nearest.distance, kAllowance - 0.01) << p.transpose();
      } else {
        EXPECT_NEAR(nearest.distance, kAllowance, 0.01) << p.transpose();
        ++atAllowance;
      }
    }
    EXPECT_GT(atAllowance, 20);
    // Outside the outline, inside the hole.
    const bool cutInsideSew = insideLoop(sewLoop, cutLoop.front());
    EXPECT_EQ(cutInsideSew, k == 1);
    for (const Vec2& p : cutLoop) EXPECT_EQ(insideLoop(sewLoop, p), k == 1) << p.transpose();
  }
}

TEST(CutSvg, NoAllowanceCutsOnTheSewLine) {
  ScratchDir dir;
  const std::string path = (dir / "panel.svg").string();
  ASSERT_TRUE(exportCutFile(lPanel(), settings(0), CutFormat::Svg, CutPaper::A4, path));
  const testing::SvgReading svg = readSvg(path);
  const auto sew = shapesOn(svg, "sew"), cut = shapesOn(svg, "cut");
  ASSERT_EQ(cut.size(), sew.size());
  for (size_t k = 0; k < cut.size(); ++k) EXPECT_EQ(cut[k].points, sew[k].points);
  // The notches reach into the patch instead.
  for (const auto& notch : shapesOn(svg, "notch")) {
    ASSERT_EQ(notch.points.size(), 2u);
    EXPECT_NEAR((notch.points[1] - notch.points[0]).norm(), kNotchLength, 1e-9);
  }
}

// A positive fold angle is a valley seen from the pattern's top side, a negative one a mountain;
// a fold of angle 0 is no score line. Each score line has its angle beside it.
TEST(CutSvg, FoldLinesGoToMountainAndValleyBySign) {
  ScratchDir dir;
  const std::string path = (dir / "panel.svg").string();
  ASSERT_TRUE(exportCutFile(lPanel(), settings(), CutFormat::Svg, CutPaper::A4, path));
  const testing::SvgReading svg = readSvg(path);
  const auto valley = shapesOn(svg, "valley"), mountain = shapesOn(svg, "mountain");
  ASSERT_EQ(valley.size(), 1u);
  ASSERT_EQ(mountain.size(), 1u);
  // The valley fold is the upright one at x = 4.5 (45 mm from the outline's left edge).
  const double left = kCutSheetMargin + kAllowance;
  EXPECT_NEAR(valley[0].points.front().x(), left + 45, 1e-9);
  EXPECT_NEAR(valley[0].points.front().x(), valley[0].points.back().x(), 1e-9);
  EXPECT_NEAR(mountain[0].points.front().y(), mountain[0].points.back().y(), 1e-9);
  std::vector<std::string> texts;
  for (const auto& [layer, text] : svg.texts) texts.push_back(text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "90\u00b0"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "-60\u00b0"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "panel,_patch_0,_cut_1"), texts.end());
}

// The DXF reads back with dxflib: the six layers, the loops as closed polylines, the folds as open
// ones, a notch line at each end of the sewing arc, the labels as texts.
TEST(CutDxf, ReadsBackWithItsLayersAndEntities) {
  ScratchDir dir;
  const std::string path = (dir / "panel.dxf").string();
  ASSERT_TRUE(exportCutFile(lPanel(), settings(), CutFormat::Dxf, CutPaper::A4, path));
  testing::DxfCounter counter;
  DL_Dxf dxf;
  ASSERT_TRUE(dxf.in(path, &counter));
  for (const char* layer : {"CUT", "SEW", "MOUNTAIN", "VALLEY", "NOTCH", "TEXT"})
    EXPECT_NE(std::find(counter.layers.begin(), counter.layers.end(), layer), counter.layers.end()) << layer;
  auto& c = counter.counts;
  EXPECT_EQ(c["CUT"].closedPolylines, 2);
  EXPECT_EQ(c["SEW"].closedPolylines, 2);
  EXPECT_EQ(c["SEW"].vertices, 6 + 4);
  EXPECT_EQ(c["MOUNTAIN"].polylines, 1);
  EXPECT_EQ(c["MOUNTAIN"].closedPolylines, 0);
  EXPECT_EQ(c["VALLEY"].polylines, 1);
  EXPECT_EQ(c["NOTCH"].lines, 2);
  EXPECT_EQ(c["TEXT"].texts, 3);  // two fold angles and the patch label
  EXPECT_NE(std::find(counter.texts.begin(), counter.texts.end(), "90%%d"), counter.texts.end());
}

// A 60 x 40 cm panel on A4 at 100 %: as many pages as the tiling rule needs, each A4, and a test
// square that measures 50 mm when poppler draws the first page at 254 dots per inch (10 per mm).
TEST(CutPdf, TilesA4PagesWithATrueTestSquare) {
  ScratchDir dir;
  Scene scene;
  scene.outlines = {{{Vec2(0, 0), Vec2(60, 0), Vec2(60, 40), Vec2(0, 40)}}};
  scene.folds = {{}};
  scene.sewingArcs = {{}};
  const std::string path = (dir / "panel.pdf").string();
  ASSERT_TRUE(exportCutFile(scene, settings(10), CutFormat::Pdf, CutPaper::A4, path));

  // The sheet: 600 x 400 mm, the allowance and the margin on every side, the test band on top.
  const double width = 600 + 2 * 10 + 2 * kCutSheetMargin, height = 400 + 2 * 10 + 2 * kCutSheetMargin + kTestBand;
  auto pages = [&](double pageWidth, double pageHeight) {
    const double stepX = pageWidth - 2 * kPageMargin - kPageOverlap,
                 stepY = pageHeight - 2 * kPageMargin - kPageOverlap;
    return int(std::ceil((width - kPageOverlap) / stepX)) * int(std::ceil((height - kPageOverlap) / stepY));
  };
  const int expected = std::min(pages(210, 297), pages(297, 210));
  EXPECT_EQ(expected, 8);
  std::string info;
  ASSERT_TRUE(testing::runCommand("pdfinfo '" + path + "'", info));
  EXPECT_NE(info.find("Pages:           " + std::to_string(expected) + "\n"), std::string::npos) << info;
  EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;

  std::string text;
  ASSERT_TRUE(testing::runCommand("pdftotext -f 1 -l 1 '" + path + "' -", text));
  EXPECT_NE(text.find("50 mm"), std::string::npos);
  EXPECT_NE(text.find("page 1 of 8, row 1, column 1"), std::string::npos) << text;

  const std::string image = (dir / "first").string();
  ASSERT_TRUE(testing::runCommand(
      "pdftoppm -f 1 -l 1 -r 254 -gray -x 0 -y 0 -W 1000 -H 1000 '" + path + "' '" + image + "'", text));
  // The square is the only area of its grey (0.8): its extent in pixels is its size in tenths of mm.
  std::filesystem::path pgm;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().extension() == ".pgm") pgm = entry.path();
  ASSERT_FALSE(pgm.empty());
  const std::string bytes = testing::readFile(pgm);
  std::istringstream in(bytes);
  std::string magic;
  int w = 0, h = 0, maxValue = 0;
  in >> magic >> w >> h >> maxValue;
  in.get();
  const size_t start = static_cast<size_t>(in.tellg());
  ASSERT_EQ(magic, "P5");
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int grey = static_cast<unsigned char>(bytes[start + static_cast<size_t>(y) * w + x]);
      if (std::abs(grey - 204) > 2) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  EXPECT_NEAR(right - left + 1, 500, 2);
  EXPECT_NEAR(bottom - top + 1, 500, 2);
}

TEST(CutPattern, RefusesADesignWithoutPatches) {
  testing::ConsoleCapture console;
  CutPattern pattern;
  EXPECT_FALSE(buildCutPattern(Scene{}, settings(), pattern));
  EXPECT_NE(console.err().find("no patch to cut"), std::string::npos);
}

// A unit so large that the patch's millimetres overflow writes nothing in any format.
TEST(CutPattern, RefusesSizesThatAreNotFinite) {
  testing::ConsoleCapture console;
  ScratchDir dir;
  CutSettings huge = settings();
  huge.unitMm = 1e308;
  for (CutFormat format : {CutFormat::Svg, CutFormat::Pdf, CutFormat::Dxf}) {
    const std::string path = (dir / "huge.cut").string();
    EXPECT_FALSE(exportCutFile(lPanel(), huge, format, CutPaper::A4, path));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_NE(console.err().find("patch 0: cannot be cut at a unit of 1e+308 mm"), std::string::npos) << console.err();
  CutPattern pattern;
  pattern.width = pattern.height = 100;
  pattern.paths.push_back({CutLayer::Cut, {Vec2(0, 0), Vec2(NAN, 1), Vec2(1, 1)}, true, 0});
  EXPECT_FALSE(writeCutSvg(pattern, (dir / "nan.svg").string()));
  EXPECT_FALSE(writeCutDxf(pattern, (dir / "nan.dxf").string()));
  EXPECT_FALSE(writeCutPdf(pattern, CutPaper::A4, (dir / "nan.pdf").string()));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_NE(console.err().find("nan.svg: not written"), std::string::npos) << console.err();
}

}  // namespace
}  // namespace corvane
