// The point cloud in the 3-D half, on a recording canvas.

#include <gtest/gtest.h>

#include "analysis/point_cloud.h"
#include "params/render_options.h"
#include "support/sampled_surfaces.h"
#include "support/test_support.h"
#include "view/recording_canvas.h"
#include "view/render_parts.h"

namespace corvane {
namespace {

//   (-1, 0)  (1, 0) on the x axis, (0, -1)  (0, 1) on the y axis, centred already
void setCross(PointCloud& cloud, std::vector<double> values = {}) {
  // The four points average to zero, so centring the cloud leaves their coordinates as written and
  // the tests can compare against them directly. `values` holds one number per point in the same
  // order; left empty, the cloud has plain points only.
  cloud.setPoints({{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}}, std::move(values));
}

TEST(RenderPointCloud, DrawsBlackPointsOfTheHalfTheSwitchesKeep) {
  // Points on the cutting plane belong to both halves: "x >= 0" keeps (1, 0) and the two points
  // with x = 0, which makes 3 of 4. In the first row showHalf is 0, so the other two switches have
  // no effect, and (9, 9, 9) is simply a point the cloud never had.
  const struct {
    const char* name;
    int showHalf, xOrY, plus;
    size_t shown;
    Eigen::Vector3f absent;
  } cases[] = {{"all", 0, 1, 1, 4, {9, 9, 9}},
               {"x >= 0", 1, 1, 1, 3, {-1, 0, 0}},
               {"x <= 0", 1, 1, 0, 3, {1, 0, 0}},
               {"y <= 0", 1, 0, 0, 3, {0, 1, 0}}};
  PointCloud cloud;
  setCross(cloud);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RenderOptions options;
    options.showHalf = c.showHalf;
    options.showHalfXorY = c.xOrY;
    options.showHalfPlus = c.plus;
    RecordingCanvas canvas;
    drawPointCloud(canvas, cloud, options);
    ASSERT_EQ(canvas.passOrder(), std::vector<std::string>{"point cloud"});
    const Batch& dots = canvas.batches[0].batch;
    EXPECT_EQ(dots.primitive, Primitive::Points);
    EXPECT_EQ(dots.style.pointSize, 3);
    EXPECT_EQ(dots.colour, Colour(0, 0, 0, 1));
    EXPECT_EQ(dots.positions.size(), c.shown);
    // Exact comparison works here because the coordinates are small whole numbers, which floats
    // hold without rounding.
    for (const auto& p : dots.positions) EXPECT_NE(p, c.absent);
  }
}

TEST(RenderPointCloud, ValuesAreSpheresInTheJetColours) {
  PointCloud cloud;
  // The last value lies beyond the top of the colour range on purpose, to exercise the clamping.
  setCross(cloud, {0, 0.5, 1, 2});
  RecordingCanvas canvas;
  drawPointCloud(canvas, cloud, RenderOptions());
  const auto spheres = canvas.pass("point values");
  ASSERT_EQ(spheres.size(), 1u);
  const Batch& b = spheres[0]->batch;
  EXPECT_TRUE(b.style.lighting);
  ASSERT_EQ(b.positions.size() % 4, 0u);
  // The spheres have equal vertex counts and follow the order of the points, so sphere k starts at
  // vertex k * perSphere; the value 2 is therefore read at 3 * perSphere.
  const size_t perSphere = b.positions.size() / 4;
  EXPECT_EQ(b.indices.size(), 4u * 6 * 6 * 6);
  EXPECT_EQ(b.colours[0], Colour(0, 0, 0.5625f, 1));           // entry 0
  EXPECT_EQ(b.colours[3 * perSphere], Colour(0.5f, 0, 0, 1));  // 2 clamps to entry 63
  // Every vertex of the first sphere lies 0.02 from the first point, (-1, 0, 0).
  for (size_t i = 0; i < perSphere; ++i) EXPECT_NEAR((b.positions[i] - Eigen::Vector3f(-1, 0, 0)).norm(), 0.02f, 1e-6f);
}

TEST(RenderPointCloud, DirectionsAfterTheAnalysisAsTheSwitchesAsk) {
  testing::ConsoleCapture quiet;
  PointCloud cloud;
  // A cylinder has a known answer: it does not bend along its axis, here z, so the direction of
  // least curvature must be parallel to z at every sample.
  cloud.setPoints(testing::cylinderSamples(1, 40, 12, Vec3::Zero(), Vec3::UnitZ()));
  RenderOptions options;
  options.showFoldDirs = 1;
  options.showFoldDir2 = 1;
  options.axisLen = 2;
  RecordingCanvas before;
  drawPointCloud(before, cloud, options);
  // Both direction switches are already on, so it is the missing analysis alone that holds the
  // lines back.
  EXPECT_EQ(before.passOrder(), std::vector<std::string>{"point cloud"});  // nothing analysed yet

  ASSERT_TRUE(cloud.analyseCurvature(28));
  RecordingCanvas canvas;
  drawPointCloud(canvas, cloud, options);
  EXPECT_EQ(canvas.passOrder(),
            (std::vector<std::string>{"point cloud", "point least curvature", "point greatest curvature"}));
  const Batch& least = canvas.pass("point least curvature")[0]->batch;
  EXPECT_EQ(least.colour, Colour(0, 1, 1, 1));
  EXPECT_EQ(canvas.pass("point greatest curvature")[0]->batch.colour, Colour(1, 0, 1, 1));
  // Each point contributes the two ends of one line, so vertices 2i and 2i + 1 belong together.
  ASSERT_EQ(least.positions.size(), 2 * cloud.points().size());
  // The half-length is 0.1 * axisLen * radius, with axisLen = 2 as set above; it scales with the
  // cloud, so the whole line is 0.4 radii long.
  const float half = float(0.1 * 2 * cloud.radius());
  const Eigen::Vector3f line = least.positions[1] - least.positions[0];
  EXPECT_NEAR(line.norm(), 2 * half, 1e-5f);
  // A line has no preferred sense, hence the absolute value. Its z extent can equal its full
  // length only if it is parallel to z; the tolerance is wider than for the length because the
  // direction is estimated from samples.
  EXPECT_NEAR(std::abs(line.z()), 2 * half, 1e-3f);  // along the cylinder's axis
}

}  // namespace
}  // namespace corvane
