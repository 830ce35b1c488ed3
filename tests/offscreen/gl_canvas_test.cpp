// The OpenGL back end drawing into an off-screen context: what it draws lands where the matrices
// say, in the colours the batch gives, and textures keep their top row at the top.

#include "gldraw/gl_canvas.h"

#include <gtest/gtest.h>

#include "offscreen/offscreen_context.h"
#include "offscreen/rgb_pixels.h"
#include "support/test_support.h"

namespace corvane {
namespace {

constexpr int kSize = 64;

using testing::pixel;

// The unit square [0, 1]^2 fills the surface.
void useUnitSquare(GlCanvas& canvas) {
  Eigen::Matrix4d projection = Eigen::Matrix4d::Identity();
  projection(0, 0) = projection(1, 1) = 2;
  projection(0, 3) = projection(1, 3) = -1;
  canvas.setViewport({0, 0, kSize, kSize});
  canvas.setMatrices(projection, Eigen::Matrix4d::Identity());
}

Batch unitSquare(const char* pass) {
  Batch square;
  square.pass = pass;
  square.primitive = Primitive::TriangleFan;
  square.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  return square;
}

class GlCanvasTest : public ::testing::Test {
 protected:
  testing::ConsoleCapture capture;
  OffscreenContext context{kSize, kSize};
};

TEST_F(GlCanvasTest, IndexedTrianglesCoverWhatTheyNameInTheirColour) {
  ASSERT_TRUE(context.isReady());
  GlCanvas canvas(false);
  canvas.clear(Colour(1, 1, 1, 1));
  useUnitSquare(canvas);
  // The lower-left half of the square, as one triangle of an indexed batch of four positions.
  Batch triangle = unitSquare("triangle");
  triangle.primitive = Primitive::Triangles;
  triangle.colour = Colour(1, 0, 0, 1);
  triangle.indices = {0, 1, 3};
  canvas.draw(triangle);
  const RgbImage image = canvas.readColour(kSize, kSize);
  EXPECT_EQ(pixel(image, 4, kSize - 5), Eigen::Vector3i(255, 0, 0)) << "near the bottom-left corner";
  EXPECT_EQ(pixel(image, kSize - 5, 4), Eigen::Vector3i(255, 255, 255)) << "near the top-right corner";
}

TEST_F(GlCanvasTest, TexturesKeepTheirTopRowAtTheTop) {
  ASSERT_TRUE(context.isReady());
  GlCanvas canvas(false);
  RgbImage stripes;
  stripes.width = stripes.height = 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool top = y < 4;  // rows from the top: red above, blue below
      stripes.pixels.insert(stripes.pixels.end(), {std::uint8_t(top ? 255 : 0), 0, std::uint8_t(top ? 0 : 255)});
    }
  canvas.setTexture(0, stripes);
  canvas.clear(Colour(1, 1, 1, 1));
  useUnitSquare(canvas);
  Batch square = unitSquare("textured square");
  square.style.texture = 0;
  square.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  canvas.draw(square);
  const RgbImage image = canvas.readColour(kSize, kSize);
  const Eigen::Vector3i top = pixel(image, kSize / 2, 4), bottom = pixel(image, kSize / 2, kSize - 5);
  EXPECT_GT(top.x(), 200);
  EXPECT_LT(top.z(), 50);
  EXPECT_GT(bottom.z(), 200);
  EXPECT_LT(bottom.x(), 50);
}

TEST_F(GlCanvasTest, DepthReadsTheNearestDrawnSurface) {
  ASSERT_TRUE(context.isReady());
  GlCanvas canvas(false);
  canvas.clear(Colour(0, 0, 0, 1));
  EXPECT_DOUBLE_EQ(canvas.readDepth(kSize / 2, kSize / 2), 1.0);
  useUnitSquare(canvas);
  Batch square = unitSquare("square at z = 0");
  canvas.draw(square);
  EXPECT_NEAR(canvas.readDepth(kSize / 2, kSize / 2), 0.5, 1e-6);  // z = 0 is mid-range
  EXPECT_DOUBLE_EQ(canvas.readDepth(-1, 3), 1.0);
}

}  // namespace
}  // namespace corvane
