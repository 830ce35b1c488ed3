#include "analysis/field_lic.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fold/grid_sheet.h"
#include "mesh/triangulation_result.h"
#include "numerics/random.h"
#include "support/progress_sinks.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::GridSheet;
constexpr int kSize = FieldLic::kSize;

// A 21 x 11 grid sheet (20 x 10 units) whose fold field runs along `direction` everywhere.
GridSheet uniformSheet(const Vec2& direction) {
  GridSheet sheet(21, 11, {});
  sheet.patch->foldDir.assign(sheet.mesh->n_vertices(), direction);
  sheet.patch->foldAngle.assign(sheet.mesh->n_vertices(), 0.5);
  return sheet;
}

bool insideSheet(const FieldLic& lic, int x, int y) {
  const Vec2 centre = lic.origin + Vec2((x + 0.5) * lic.cellSize.x(), (y + 0.5) * lic.cellSize.y());
  return centre.x() > 0 && centre.x() < 20 && centre.y() > 0 && centre.y() < 10;
}

TEST(FieldLic, TextFileHas320LinesOf320Values) {
  testing::ConsoleCapture capture;
  testing::ScratchDir dir;
  GridSheet sheet = uniformSheet(Vec2(1, 0));
  capture.clear();
  ASSERT_TRUE(computeFieldLic(*sheet.patch, (dir / kFieldLicFile).string()));
  EXPECT_EQ(capture.out(), "cellize vector field complete\ncollect filter region complete\n");
  EXPECT_TRUE(sheet.patch->streamlinesValid);
  std::istringstream text(testing::readFile(dir / kFieldLicFile));
  std::string line;
  int lines = 0;
  while (std::getline(text, line)) {
    ++lines;
    ASSERT_EQ(line.back(), ' ') << lines;
    std::istringstream values(line);
    double value = 0;
    int count = 0;
    while (values >> value) {
      EXPECT_GE(value, 0);
      EXPECT_LT(value, 1);
      ++count;
    }
    EXPECT_EQ(count, kSize) << "line " << lines;
  }
  EXPECT_EQ(lines, kSize);
  // Line y holds the values of row y, x across.
  std::istringstream first(testing::readFile(dir / kFieldLicFile));
  float value = 0;
  first >> value;
  EXPECT_NEAR(value, sheet.patch->lic.licNoise[FieldLic::index(0, 0)], 1e-5);
}

// Along u every inside pixel smears only along its own row: each region keeps the pixel's y and
// holds at most 161 pixels; the image varies less along rows than across them.
TEST(FieldLic, AUniformFieldSmearsAlongItsDirection) {
  testing::ConsoleCapture capture;
  GridSheet sheet = uniformSheet(Vec2(1, 0));
  ASSERT_TRUE(computeFieldLic(*sheet.patch, ""));
  const FieldLic& lic = sheet.patch->lic;
  ASSERT_EQ(lic.regionStarts.size(), size_t(kSize * kSize + 1));
  double alongRows = 0, acrossRows = 0;
  int regions = 0;
  for (int x = 1; x + 1 < kSize; ++x)
    for (int y = 1; y + 1 < kSize; ++y) {
      if (!insideSheet(lic, x, y)) continue;
      const int i = FieldLic::index(x, y);
      EXPECT_NEAR(lic.licAngles[i], 0.5, 1e-12);
      const int begin = lic.regionStarts[i], end = lic.regionStarts[i + 1];
      EXPECT_LE(end - begin, 161);
      if (begin < end) {
        ++regions;
        EXPECT_EQ(lic.regionPixels[begin], i);
      }
      for (int k = begin; k < end; ++k) ASSERT_EQ(lic.regionPixels[k] % kSize, y) << x << ", " << y;
      alongRows += std::abs(lic.licNoise[FieldLic::index(x + 1, y)] - lic.licNoise[i]);
      acrossRows += std::abs(lic.licNoise[FieldLic::index(x, y + 1)] - lic.licNoise[i]);
    }
  EXPECT_GT(regions, 1000);
  EXPECT_LT(alongRows, 0.5 * acrossRows);
}

// An L-shaped sheet: the 21 x 11 grid without its upper right quarter (u > 10, v > 5), fold
// directions along v and fold angle 0.5 everywhere.
//
//   +----+
//   |    |
//   |    +----+
//   |         |
//   +---------+
GridSheet lShapedSheet() {
  TriangulationResult t = testing::gridTriangulation(21, 11, {});
  auto kept = t.triangles;
  kept.clear();
  for (const auto& triangle : t.triangles)
    if (!(t.points[triangle[0]].x() >= 10 && t.points[triangle[0]].y() >= 5)) kept.push_back(triangle);
  t.triangles = kept;
  GridSheet sheet(1, 1, {});
  sheet.patch.reset();
  sheet.mesh = std::make_unique<CSheetMesh>(t, 1.0, testing::gridParams());
  sheet.patch = std::make_unique<SheetPatch>(sheet.mesh.get());
  sheet.patch->foldDir.assign(sheet.mesh->n_vertices(), Vec2(0, 1));
  sheet.patch->foldAngle.assign(sheet.mesh->n_vertices(), 0.5);
  return sheet;
}

// Outside the sheet the directions spread from the inside pixels one pixel per fill pass: pixels
// more than five steps from the sheet keep the outside direction (1, 0), those next to it turn
// toward the field; every outside pixel has a unit direction, no fold angle and fresh noise.
TEST(FieldLic, OutsideDirectionsSpreadFiveStepsFromTheSheet) {
  testing::ConsoleCapture capture;
  GridSheet sheet = lShapedSheet();
  ASSERT_TRUE(computeFieldLic(*sheet.patch, ""));
  const FieldLic& lic = sheet.patch->lic;
  // Steps (4-neighbour) from the nearest pixel inside the sheet, which all carry the angle 0.5.
  std::vector<int> steps(kSize * kSize, -1);
  std::vector<int> front;
  for (int i = 0; i < kSize * kSize; ++i)
    if (lic.licAngles[i] != 0) {
      steps[i] = 0;
      front.push_back(i);
    }
  ASSERT_FALSE(front.empty());
  for (size_t k = 0; k < front.size(); ++k) {
    const int x = front[k] / kSize, y = front[k] % kSize;
    for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
      if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize || steps[FieldLic::index(nx, ny)] >= 0) continue;
      steps[FieldLic::index(nx, ny)] = steps[front[k]] + 1;
      front.push_back(FieldLic::index(nx, ny));
    }
  }
  int far = 0, near = 0;
  for (int i = 0; i < kSize * kSize; ++i) {
    const Vec2& d = lic.licVectors[i];
    if (steps[i] == 0) {
      // Turned to agree with the reference (1, 0), which a field along v is perpendicular to.
      EXPECT_NEAR(std::abs(d.y()), 1.0, 1e-12);
      EXPECT_NEAR(d.x(), 0.0, 1e-12);
      continue;
    }
    EXPECT_EQ(lic.licAngles[i], 0.0);
    EXPECT_NEAR(d.norm(), 1.0, 1e-12);
    EXPECT_GE(lic.licNoise[i], 0.0f);
    EXPECT_LT(lic.licNoise[i], 1.0f);
    if (steps[i] > 5) {
      ++far;
      EXPECT_EQ(d, Vec2(1, 0)) << i;
    } else if (steps[i] == 1) {
      ++near;
      EXPECT_GT(std::abs(d.y()), 0.1) << i;
    }
  }
  EXPECT_GT(far, 1000);
  EXPECT_GT(near, 100);
}

// The image knows which pixels show the sheet: those whose centre lies in the L, not in its cut
// away quarter nor in the padding of the box.
TEST(FieldLic, MarksThePixelsOnTheSheet) {
  testing::ConsoleCapture capture;
  GridSheet sheet = lShapedSheet();
  ASSERT_TRUE(computeFieldLic(*sheet.patch, ""));
  const FieldLic& lic = sheet.patch->lic;
  ASSERT_EQ(lic.inSheet.size(), size_t(kSize * kSize));
  int on = 0;
  for (int x = 0; x < kSize; ++x)
    for (int y = 0; y < kSize; ++y) {
      const Vec2 c = lic.origin + Vec2((x + 0.5) * lic.cellSize.x(), (y + 0.5) * lic.cellSize.y());
      const bool inL = c.x() > 0 && c.x() < 20 && c.y() > 0 && c.y() < 10 && !(c.x() > 10 && c.y() > 5);
      ASSERT_EQ(lic.onSheet(FieldLic::index(x, y)), inL) << x << ", " << y;
      on += inL;
    }
  // About three quarters of the 20 x 10 box's pixels.
  const double boxPixels = 20 / lic.cellSize.x() * 10 / lic.cellSize.y();
  EXPECT_NEAR(on / boxPixels, 0.75, 0.02);
  EXPECT_FALSE(lic.onSheet(-1));
  EXPECT_FALSE(lic.onSheet(kSize * kSize));
}

// Computed from copies of the sheet and its field with the noise drawn first, the image is the one
// the patch gets from the same seed, and the patch is left untouched.
TEST(FieldLic, ImageOfCopiesIsThePatchsImage) {
  testing::ConsoleCapture capture;
  GridSheet sheet = lShapedSheet();
  seedRandomEngine(17);
  const std::vector<float> noise = drawLicNoise();
  ASSERT_EQ(noise.size(), size_t(kSize * kSize));
  CSheetMesh copy(*sheet.mesh);
  SheetPatch field(nullptr);
  field.mesh = &copy;
  field.foldDir = sheet.patch->foldDir;
  field.foldAngle = sheet.patch->foldAngle;
  FieldLic image;
  ASSERT_TRUE(computeFieldLicImage(field, noise, image));
  EXPECT_FALSE(field.streamlinesValid);
  EXPECT_TRUE(field.lic.empty());

  seedRandomEngine(17);
  ASSERT_TRUE(computeFieldLic(*sheet.patch, ""));
  EXPECT_EQ(image.licNoise, sheet.patch->lic.licNoise);
  EXPECT_EQ(image.inSheet, sheet.patch->lic.inSheet);
  EXPECT_EQ(image.licAngles, sheet.patch->lic.licAngles);
  EXPECT_FALSE(computeFieldLicImage(field, {0.5f}, image));  // noise for one pixel only
}

// Work the progress sink asks to stop ends early; the patch keeps what it had.
TEST(FieldLic, StopsWhenAsked) {
  testing::ConsoleCapture capture;
  GridSheet sheet = uniformSheet(Vec2(1, 0));
  capture.clear();
  testing::CancelRequested stop;
  EXPECT_FALSE(computeFieldLic(*sheet.patch, ""));
  EXPECT_EQ(capture.out(), "LIC image stopped\n");
  EXPECT_FALSE(sheet.patch->streamlinesValid);
  EXPECT_TRUE(sheet.patch->lic.empty());
}

TEST(FieldLic, GreyRowsAndColoursCoverEveryCell) {
  testing::ConsoleCapture capture;
  GridSheet sheet = uniformSheet(Vec2(1, 0));
  ASSERT_TRUE(computeFieldLic(*sheet.patch, ""));
  const FieldLic& lic = sheet.patch->lic;
  const auto rows = licGreyRows(lic);
  ASSERT_EQ(rows.size(), size_t(kSize * kSize));
  // Row 0 is the top: y = 319.
  EXPECT_EQ(rows[5], std::lround(lic.licNoise[FieldLic::index(5, kSize - 1)] * 255));
  const auto grey = licCellColours(lic, false), byAngle = licCellColours(lic, true);
  ASSERT_EQ(grey.size(), size_t(kSize * kSize));
  const int centre = FieldLic::index(kSize / 2, kSize / 2);
  EXPECT_EQ(grey[centre][0], lic.licNoise[centre]);
  EXPECT_FLOAT_EQ(byAngle[centre][3], static_cast<float>(std::pow(0.5 / std::numbers::pi, 1.0 / 16)));
}

TEST(FieldLic, FailuresSayWhy) {
  testing::ConsoleCapture capture;
  SheetPatch empty(nullptr);
  EXPECT_FALSE(computeFieldLic(empty, ""));
  EXPECT_NE(capture.out().find("no sheet"), std::string::npos);

  testing::ScratchDir dir;
  GridSheet sheet = uniformSheet(Vec2(1, 0));
  const std::string path = (dir / "missing" / kFieldLicFile).string();
  EXPECT_FALSE(computeFieldLic(*sheet.patch, path));
  EXPECT_NE(capture.err().find("Failed to save file to : " + path), std::string::npos);
  EXPECT_TRUE(sheet.patch->streamlinesValid);  // the image itself is there
  EXPECT_FALSE(sheet.patch->lic.empty());
}

}  // namespace
}  // namespace corvane
