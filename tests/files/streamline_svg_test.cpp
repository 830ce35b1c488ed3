#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/field_sampling.h"
#include "files/fold_field_svg.h"
#include "numerics/jet_colormap.h"
#include "support/straight_fold_patch.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::readFile;
using testing::ScratchDir;
using testing::StraightFoldPatch;

struct SvgPolyline {
  std::vector<Vec2> points;
  std::string stroke;
};

// The <polyline>s of an SVG, grouped by the <g> that holds them (groups without one left out).
std::vector<std::vector<SvgPolyline>> polylineGroups(const std::string& svg) {
  std::vector<std::vector<SvgPolyline>> groups;
  std::istringstream lines(svg);
  static const std::regex polyline(R"re(<polyline points="([^"]*)" stroke="(#[0-9a-f]{6})"/>)re");
  bool open = false;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (line == "<g>") {
      groups.emplace_back();
      open = true;
    } else if (line == "</g>") {
      open = false;
    } else if (std::regex_match(line, match, polyline)) {
      EXPECT_TRUE(open) << line;
      if (!open) continue;
      SvgPolyline read{{}, match[2]};
      std::istringstream points(match[1].str());
      for (double x, y; points >> x && points.get() == ',' && points >> y;) read.points.emplace_back(x, y);
      groups.back().push_back(read);
    }
  }
  return groups;
}

// The centres of the fold-field SVG's glyphs: where it puts each vertex, in vertex order.
std::vector<Vec2> glyphCentres(const std::string& svg) {
  std::vector<Vec2> centres;
  static const std::regex glyph(R"re(<line x1="([^"]+)" y1="([^"]+)" x2="([^"]+)" y2="([^"]+)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), glyph); it != std::sregex_iterator(); ++it)
    centres.emplace_back((std::stod((*it)[1]) + std::stod((*it)[3])) / 2,
                         (std::stod((*it)[2]) + std::stod((*it)[4])) / 2);
  return centres;
}

std::string hexOf(int entry) {
  const Eigen::Vector3f& c = jetColorMap()[entry];
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", int(c.x() * 255 + 0.5f), int(c.y() * 255 + 0.5f),
                int(c.z() * 255 + 0.5f));
  return text;
}

// The streamlines of a straight fold, written over the sheet as the fold-field picture draws it:
// one group per streamline, starting at its seed where the fold-field picture puts that vertex,
// running along the fold within 1° away from the border, in the colours of the fold angle.
TEST(StreamlineSvg, AStraightFoldsStreamlinesRunAlongItOverTheFoldFieldPicture) {
  ConsoleCapture capture;
  Workbench wb;
  ASSERT_TRUE(StraightFoldPatch::build(wb));
  StraightFoldPatch::traceFromPickedSeeds(wb);
  const CSheetMesh& mesh = *wb.scene->meshes[0];
  const SheetPatch& patch = *wb.scene->sheetPatches[0];
  ScratchDir dir;
  const std::string linesPath = (dir / "streamlines.svg").string(), fieldPath = (dir / "field.svg").string();
  ASSERT_TRUE(writeStreamlineSvg(mesh, patch, linesPath)) << capture.err();
  ASSERT_TRUE(writeFoldFieldSvg(mesh, patch, fieldPath));
  const std::string svg = readFile(linesPath), field = readFile(fieldPath);

  // The same frame and sheet: everything up to the end of the sheet's faces is the same text.
  const size_t sheetEnd = field.find("</g>\n");
  ASSERT_NE(sheetEnd, std::string::npos);
  EXPECT_EQ(svg.substr(0, sheetEnd), field.substr(0, sheetEnd));
  const std::vector<Vec2> vertexAt = glyphCentres(field);
  ASSERT_EQ(vertexAt.size(), mesh.n_vertices());
  // SVG x = u + shift.x, y = shift.y - v.
  const Vec2 uv0 = mesh.uv(mesh.vertex_handle(0));
  const Vec2 shift(vertexAt[0].x() - uv0.x(), vertexAt[0].y() + uv0.y());
  const auto design = [&](const Vec2& p) { return Vec2(p.x() - shift.x(), shift.y() - p.y()); };

  const auto groups = polylineGroups(svg);
  std::vector<const Streamline*> drawn;
  for (const Streamline& line : patch.streamlines)
    if (line.points.size() >= 2) drawn.push_back(&line);
  ASSERT_EQ(groups.size(), drawn.size());
  ASSERT_GE(groups.size(), 6u);  // 4 seeds, forward and backward, a few ending at once at the border

  const double reso = mesh.reso, oneDegree = std::sin(std::numbers::pi / 180);
  size_t along = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    SCOPED_TRACE("streamline " + std::to_string(g));
    const Streamline& line = *drawn[g];
    // The polylines of a group join end to start into the streamline.
    std::vector<Vec2> points;
    std::vector<std::string> strokes;  // per segment
    for (const SvgPolyline& piece : groups[g]) {
      ASSERT_GE(piece.points.size(), 2u);
      if (!points.empty()) EXPECT_EQ(piece.points.front(), points.back());
      points.insert(points.end(), piece.points.begin() + (points.empty() ? 0 : 1), piece.points.end());
      strokes.insert(strokes.end(), piece.points.size() - 1, piece.stroke);
    }
    ASSERT_EQ(points.size(), line.points.size());
    const int seed = StraightFoldPatch::nearestVertex(mesh, line.points.front());
    EXPECT_LT((points.front() - vertexAt[seed]).norm(), 1e-4);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Vec2 a = design(points[i]), b = design(points[i + 1]);
      EXPECT_LT((a - line.points[i]).norm(), 1e-4) << i;
      if (StraightFoldPatch::inside(a, reso) && StraightFoldPatch::inside(b, reso)) {
        EXPECT_LT(testing::directionError((b - a).normalized(), StraightFoldPatch::kDirection), oneDegree) << i;
        ++along;
      }
      FieldSample start, end;
      ASSERT_TRUE(sampleFoldField(mesh, patch, line.points[i], StraightFoldPatch::kDirection, start));
      ASSERT_TRUE(sampleFoldField(mesh, patch, line.points[i + 1], StraightFoldPatch::kDirection, end));
      EXPECT_EQ(strokes[i], hexOf(jetIndexForAngle((start.angle + end.angle) / 2))) << i;
    }
  }
  EXPECT_GE(along, 20u);
}

// Nothing to draw, or a number that is not finite: no file, and a previous one stays as it was.
TEST(StreamlineSvg, RefusesNoStreamlinesAndNumbersThatAreNotFinite) {
  ConsoleCapture capture;
  Workbench wb;
  ASSERT_TRUE(StraightFoldPatch::build(wb));
  CSheetMesh& mesh = *wb.scene->meshes[0];
  SheetPatch& patch = *wb.scene->sheetPatches[0];
  ScratchDir dir;
  const std::string path = (dir / "streamlines.svg").string();

  EXPECT_FALSE(writeStreamlineSvg(mesh, patch, path));  // none traced
  EXPECT_EQ(capture.err(), path + ": not written: no streamline leaves its seed point\n");
  EXPECT_FALSE(std::filesystem::exists(path));
  patch.streamlines.resize(2);  // every one ended at its seed
  patch.streamlines[0] = Streamline{{Vec2(1, 1)}, {0}, {{1, 0, 0}}};
  EXPECT_FALSE(writeStreamlineSvg(mesh, patch, path));
  EXPECT_FALSE(std::filesystem::exists(path));

  StraightFoldPatch::traceFromPickedSeeds(wb);
  ASSERT_TRUE(writeStreamlineSvg(mesh, patch, path));
  const std::string before = readFile(path);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const bool inAngle : {false, true}) {
    SCOPED_TRACE(inAngle ? "a fold angle" : "a point");
    SheetPatch broken(&mesh);
    broken.foldAngle = patch.foldAngle;
    broken.streamlines = patch.streamlines;
    if (inAngle)
      broken.foldAngle.assign(broken.foldAngle.size(), nan);
    else
      broken.streamlines[0].points[1].x() = nan;
    capture.clear();
    EXPECT_FALSE(writeStreamlineSvg(mesh, broken, path));
    EXPECT_EQ(capture.err().rfind(path + ": not written: ", 0), 0u) << capture.err();
    EXPECT_NE(capture.err().find("not finite"), std::string::npos) << capture.err();
    EXPECT_EQ(readFile(path), before);
  }
}

}  // namespace
}  // namespace corvane
