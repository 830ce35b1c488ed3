#include "mesh/local_surface_fit.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_support.h"

namespace corvane {
namespace {

// Up to nine points of the paraboloid w = 2u^2 + 0.5v^2 over the xy plane: curvatures 4 and 1 at the apex,
// along x and y.
std::vector<Vec3> paraboloid(int count) {
  const double uv[][2] = {{0, 0},       {0.1, 0},      {-0.1, 0},     {0, 0.1},      {0, -0.1},
                          {0.07, 0.07}, {-0.07, 0.07}, {0.07, -0.07}, {-0.07, -0.07}};
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) {
    const double u = uv[i][0], v = uv[i][1];
    points.emplace_back(u, v, 2 * u * u + 0.5 * v * v);
  }
  return points;
}

// Five neighbours are one short of the quadratic's six coefficients: the plane fit takes over and
// the curvature is zero; from six on the quadratic gives the paraboloid's curvatures.
TEST(LocalSurfaceFit, FewerThanSixNeighboursFallBackToThePlane) {
  const struct {
    int neighbours;
    bool quadratic;
  } cases[] = {{3, false}, {5, false}, {6, true}, {9, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.neighbours) + " neighbours");
    LocalSurfaceFitter fitter;
    const std::vector<Vec3> points = paraboloid(c.neighbours);
    ASSERT_TRUE(fitter.fit(points[0], points, 0, Vec3::UnitZ()));
    EXPECT_EQ(fitter.mode, FitMode::Surface);
    EXPECT_EQ(fitter.quadratic, c.quadratic);
    const CCurvature k = fitter.principalCurvatures();
    if (!c.quadratic) {
      EXPECT_EQ(fitter.coefficients[0], 0);
      EXPECT_EQ(fitter.coefficients[1], 0);
      EXPECT_EQ(fitter.coefficients[2], 0);
      EXPECT_EQ(k.k1, 0);
      EXPECT_EQ(k.d1, Vec3::Zero());
      EXPECT_EQ(k.d2, Vec3::Zero());
    } else {
      EXPECT_NEAR(k.k1, 4, 0.02);
      EXPECT_NEAR(k.k2, 1, 0.02);
      EXPECT_NEAR(std::abs(k.d1.x()), 1, 1e-3);
      EXPECT_NEAR(std::abs(k.d2.y()), 1, 1e-3);
      EXPECT_NEAR(fitter.normal.z(), 1, 1e-4);  // turned to the hint
    }
  }
}

TEST(LocalSurfaceFit, TheHintTurnsTheNormalAndTheCurvatureSign) {
  const std::vector<Vec3> points = paraboloid(9);
  LocalSurfaceFitter fitter;
  ASSERT_TRUE(fitter.fit(points[0], points, 0, -Vec3::UnitZ()));
  EXPECT_NEAR(fitter.n.z(), -1, 1e-9);
  EXPECT_NEAR(fitter.t1.cross(fitter.t2).dot(fitter.n), 1, 1e-12);
  EXPECT_NEAR(fitter.principalCurvatures().k1, -4, 0.02);
}

TEST(LocalSurfaceFit, CoincidentAndCollinearNeighboursHaveNoSurface) {
  LocalSurfaceFitter fitter;
  testing::ConsoleCapture capture;
  EXPECT_FALSE(fitter.fit(Vec3::Zero(), {}, 1));
  EXPECT_EQ(capture.err(), "haven't got the MLS input!\n");

  const std::vector<Vec3> same(7, Vec3(1, 2, 3));
  ASSERT_TRUE(fitter.fit(same[0], same, 1));
  EXPECT_EQ(fitter.mode, FitMode::Degenerate);
  EXPECT_EQ(fitter.principalCurvatures().d1, Vec3::Zero());

  std::vector<Vec3> line;
  for (int i = 0; i < 7; ++i) line.push_back(Vec3(1, 2, 3) + i * Vec3(1, -1, 2));
  ASSERT_TRUE(fitter.fit(line[3], line, 100));
  EXPECT_EQ(fitter.mode, FitMode::Line);
  EXPECT_LT(fitter.residual, 1e-9);
  const CCurvature k = fitter.principalCurvatures();
  EXPECT_EQ(k.k1, 0);
  EXPECT_EQ(k.d1, Vec3::Zero());
}

}  // namespace
}  // namespace corvane
