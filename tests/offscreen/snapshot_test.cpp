// Pictures drawn without a display: the bundled tote seen through the same drawing code as the
// window, checked region by region and read back by independent readers (libpng, ImageMagick).

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>

#include "cli/cli_run.h"
#include "files/project_file.h"
#include "model/workbench.h"
#include "offscreen/offscreen_snapshot.h"
#include "offscreen/rgb_pixels.h"
#include "support/test_support.h"
#include "view/camera_framing.h"
#include "view/camera_projection.h"
#include "view/headless_view.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ConsoleCapture;
using testing::runCli;
using testing::ScratchDir;

const std::string kTote = (testing::sourceDir() / "examples" / "tote" / "tote.xml").string();

// An RGB PNG read with libpng; an empty image when the file is not one.
RgbImage readPng(const fs::path& path) {
  RgbImage image;
  // The deleter closes the file on every return below and is not called for a null pointer.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return image;
  png_image png{};
  // libpng requires the version to be set before the read begins.
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&png, file.get())) return image;
  // Has to come after the header is read and before the size is computed: it asks libpng to
  // convert to three 8-bit channels, and PNG_IMAGE_SIZE depends on that format.
  png.format = PNG_FORMAT_RGB;
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return {};
  // Width and height are filled in last, so a file that fails to decode never yields a picture
  // with a size.
  image.width = int(png.width);
  image.height = int(png.height);
  return image;
}

using testing::pixel;

// Loads the example project and renders it once before each test, so the tests mostly just read
// pixels from `image`. Positions on the flat patterns are found by running the same camera framing
// again, not by fixed pixel numbers. The fixture also restores the working directory, so a change
// made during one test does not reach the next.
class ToteSnapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp makes the framework skip the test body, so no test reads pixels
    // from a picture that was not rendered.
    ASSERT_TRUE(loadProject(wb, kTote));
    ASSERT_TRUE(renderSnapshot(wb, kWidth, kHeight, image));
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
  }
  // Where design point (x, y) of the flat patterns lands in the picture (top-left origin).
  Eigen::Vector2i patternPixel(double x, double y) {
    // The view must have the size of the rendered picture, or the projected point would land on
    // another pixel.
    HeadlessView view(&wb, kWidth, kHeight);
    frameDesign(view, wb);
    Vec3 window;
    EXPECT_TRUE(projectPoint(view.applyCamera(0), Vec3(x, y, 0), window));
    // Window coordinates count y from the bottom, picture rows from the top: y = 0.4 becomes row
    // 299, and y = 299.4 becomes row 0.
    return {int(window.x()), kHeight - 1 - int(window.y())};
  }
  Eigen::Vector3i patternColour(double x, double y) {
    const Eigen::Vector2i p = patternPixel(x, y);
    return pixel(image, p.x(), p.y());
  }

  static constexpr int kWidth = 600, kHeight = 300;
  ConsoleCapture capture;
  fs::path startDir = fs::current_path();
  Workbench wb;
  RgbImage image;
  void TearDown() override { fs::current_path(startDir); }
};

TEST_F(ToteSnapshot, LeftHalfShowsTheFlatPanelsWithTheirHoleAndFoldBands) {
  const Eigen::Vector3i background(204, 204, 204), sheet(128, 128, 128);
  EXPECT_LE((pixel(image, 3, 3) - background).cwiseAbs().maxCoeff(), 1) << "the grey pattern square";
  EXPECT_LE((patternColour(3.6, 4.6) - sheet).cwiseAbs().maxCoeff(), 1) << "patch 0 away from its folds";
  EXPECT_LE((patternColour(2.0, 4.4) - background).cwiseAbs().maxCoeff(), 1) << "the handle hole of patch 0";
  // The fold at x = 1 turns by +90 degrees: its band of half-width 0.3 is jet entry 47 (1, 0.5, 0)
  // mixed with white, beside its centre line.
  const Eigen::Vector3i band = patternColour(1.2, 4.0);
  EXPECT_LE((band - Eigen::Vector3i(255, 210, 166)).cwiseAbs().maxCoeff(), 3) << band.transpose();
}

TEST_F(ToteSnapshot, RightHalfShowsAShadedFoldedSheet) {
  int covered = 0, darkest = 255, brightest = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = kWidth / 2 + 4; x < kWidth; ++x) {
      const Eigen::Vector3i c = pixel(image, x, y);
      // The backdrop is the picture's right edge on the same row.
      if ((c - pixel(image, kWidth - 1, y)).cwiseAbs().maxCoeff() <= 2) continue;
      ++covered;
      darkest = std::min(darkest, c.sum() / 3);
      brightest = std::max(brightest, c.sum() / 3);
    }
  EXPECT_GT(covered, kWidth / 2 * kHeight / 20) << "the sheet covers a twentieth of its half";
  EXPECT_GT(brightest - darkest, 60) << "lit from one side, the folded sheet is not one flat colour";
}

// Pixels of the blue sheet material in the right half.
int materialPixelsOnTheRight(const RgbImage& image) {
  int count = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = image.width / 2 + 4; x < image.width; ++x) {
      const Eigen::Vector3i c = pixel(image, x, y);
      if (c.z() - c.x() > 25) ++count;
    }
  return count;
}

// Textured, the folded sheets show the grey pattern with its bands instead of the blue material.
TEST_F(ToteSnapshot, WithShowStroke3dTheFoldedSheetsWearThePattern) {
  const int plain = materialPixelsOnTheRight(image);
  EXPECT_GT(plain, kWidth / 2 * kHeight / 20);
  wb.renderOptions.showStroke3d = 1;
  RgbImage textured;
  ASSERT_TRUE(renderSnapshot(wb, kWidth, kHeight, textured));
  EXPECT_LT(materialPixelsOnTheRight(textured), plain / 4);
}

TEST(SnapshotCli, WritesAPngOfTheAskedSizeThatImageMagickReads) {
  ScratchDir dir;
  // The scratch folder has no "pictures" folder, so the run has to create it, and the relative
  // path must be taken from the folder the run starts in.
  const auto run = runCli(dir.path(), {kTote, "--snapshot=pictures/tote.png,320,200"});
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path png = dir / "pictures" / "tote.png";
  ASSERT_TRUE(fs::exists(png));
  // The format string has no newline, which is why the file can be compared exactly below. The
  // command needs ImageMagick's identify on the search path.
  const std::string command = "identify -format '%w %h %m' " + testing::shellQuote(png.string()) + " > " +
                              testing::shellQuote((dir / "identify.txt").string());
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(testing::readFile(dir / "identify.txt"), "320 200 PNG");
  EXPECT_EQ(readPng(png).width, 320);
}

TEST(SnapshotCli, RefusesSizesOutOfRangeAsUsageErrors) {
  ScratchDir dir;
  // The values cover sizes too small, too large, negative, hexadecimal, fractional, not numeric
  // and missing, and then an absent file name. 100000 times 100000 does not fit in a 32-bit int,
  // so such a size must be refused before it is multiplied that way.
  const struct {
    const char* argument;
    const char* named;  // the part of the value the message names
  } cases[] = {
      {"--snapshot=a.png,1,100", "\"1,100\""},
      {"--snapshot=a.png,100,99999", "\"100,99999\""},
      {"--snapshot=a.png,100000,100000", "\"100000,100000\""},
      {"--snapshot=a.png,8193,600", "\"8193,600\""},
      {"--snapshot=a.png,-5,10", "\"-5,10\""},
      {"--snapshot=a.png,0x10,10", "\"0x10,10\""},
      {"--snapshot=a.png,12.5,10", "\"12.5,10\""},
      {"--snapshot=a.png,10,abc", "\"10,abc\""},
      {"--snapshot=a.png,100", "\"100\""},
      {"--snapshot=a.png,,", "\",\""},
      {"--snapshot=", "needs a file name"},
      {"--snapshot=,320,200", "needs a file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const auto run = runCli(dir.path(), {kTote, c.argument});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--snapshot"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    // All cases share one folder, so it must still be empty after each of them.
    EXPECT_TRUE(fs::is_empty(dir.path())) << "nothing is written, under any name";
  }
}

// A file name may hold commas when it ends in .png; the size then keeps its default.
TEST(SnapshotCli, ANameWithCommasEndingInPngIsAllName) {
  ScratchDir dir;
  // Splitting at the comma would leave "b.png" as a size; the .png ending decides that the whole
  // value is the name.
  const auto run = runCli(dir.path(), {kTote, "--snapshot=a,b.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readPng(dir / "a,b.png").width, 1200);
}

}  // namespace
}  // namespace corvane
