#include "analysis/point_cloud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/angles.h"
#include "numerics/progress.h"
#include "numerics/text_input.h"
#include "support/sampled_surfaces.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::angleBetweenLines;

// Lies along no coordinate axis, so a result that is right only for aligned shapes fails. Its unit
// length makes a dot product with it a distance along the axis.
const Vec3 kTilted = Vec3(1, 2, 3).normalized();

// The search resumes one character after each hit, so overlapping occurrences count too.
int count(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

// --- Curvature of sampled surfaces: outside truths, at every size.

struct SurfaceCase {
  // Becomes part of the test's name, for which GoogleTest accepts only letters, digits and
  // underscores, and no duplicates.
  std::string name;
  enum Shape { Plane, Cylinder, Sphere } shape;
  double size;  // radius (cylinder, sphere) or spacing (plane)
};

// Holds no state; it only ties the surface cases to the parameterised test.
class SampledSurface : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(SampledSurface, GivesItsPrincipalCurvaturesAndDirections) {
  testing::ConsoleCapture quiet;
  const SurfaceCase& c = GetParam();
  const double r = c.size;
  const Vec3 offset = Vec3(3, -2, 5) * r;
  PointCloud cloud;
  switch (c.shape) {
    case SurfaceCase::Plane:
      cloud.setPoints(testing::planeSamples(40, r, offset, kTilted));
      break;
    case SurfaceCase::Cylinder:
      cloud.setPoints(testing::cylinderSamples(r, 120, 41, offset, kTilted));
      break;
    case SurfaceCase::Sphere:
      cloud.setPoints(testing::sphereSamples(r, 5000, offset));
      break;
  }
  ASSERT_TRUE(cloud.analyseCurvature(28));
  ASSERT_TRUE(cloud.analysed());
  const Vec3 centre = cloud.centre();
  int checked = 0;
  for (size_t i = 0; i < cloud.points().size(); ++i) {
    const Vec3 p = cloud.points()[i] + centre - offset;
    SCOPED_TRACE("point " + std::to_string(i));
    // Curvatures are signed along the oriented normal: outward on the closed sphere and the tube,
    // along the tilt's largest coordinate (+z) on the plane; both bend away from an outward normal.
    switch (c.shape) {
      case SurfaceCase::Plane:
        EXPECT_LT(std::abs(cloud.curvMax()[i]) * r, 1e-9);
        EXPECT_EQ(cloud.dirMin()[i], Vec3::Zero());
        EXPECT_EQ(cloud.dirMax()[i], Vec3::Zero());
        EXPECT_NEAR(cloud.normals()[i].dot(kTilted), 1, 1e-9);
        break;
      case SurfaceCase::Cylinder: {
        // Away from the open ends, where the neighbourhoods are one-sided.
        if (std::abs(p.dot(kTilted)) > 0.5 * r) continue;
        EXPECT_NEAR(cloud.curvMax()[i] * r, -1.0, 0.02);
        EXPECT_LT(std::abs(cloud.curvMin()[i]) * r, 0.02);
        EXPECT_LT(angleBetweenLines(cloud.dirMin()[i], kTilted), 2 * kDegree);
        EXPECT_LT(std::abs(cloud.dirMax()[i].dot(kTilted)), std::sin(2 * kDegree));
        EXPECT_GT(cloud.normals()[i].dot((p - p.dot(kTilted) * kTilted).normalized()), std::cos(2 * kDegree));
        break;
      }
      case SurfaceCase::Sphere:
        EXPECT_NEAR(cloud.curvMax()[i] * r, -1.0, 0.02);
        EXPECT_NEAR(cloud.curvMin()[i] * r, -1.0, 0.02);
        EXPECT_GT(cloud.normals()[i].dot(p.normalized()), std::cos(2 * kDegree));
        break;
    }
    if (c.shape != SurfaceCase::Plane) {
      EXPECT_NEAR(cloud.dirMin()[i].norm(), 1, 1e-12);
      EXPECT_NEAR(cloud.dirMax()[i].norm(), 1, 1e-12);
      EXPECT_NEAR(cloud.dirMin()[i].dot(cloud.dirMax()[i]), 0, 1e-9);
    }
    if (::testing::Test::HasFailure()) return;  // one point's report is enough
    ++checked;
  }
  EXPECT_GT(checked, 500);
}

// The sizes run from a spacing of 1e-6 to a radius of 3e4, so an absolute threshold that happens
// to suit size 1 shows up at the other scales.
INSTANTIATE_TEST_SUITE_P(Shapes, SampledSurface,
                         ::testing::Values(SurfaceCase{"plane", SurfaceCase::Plane, 0.1},
                                           SurfaceCase{"planeInMicrons", SurfaceCase::Plane, 1e-6},
                                           SurfaceCase{"cylinder", SurfaceCase::Cylinder, 1},
                                           SurfaceCase{"cylinderInMicrons", SurfaceCase::Cylinder, 2e-5},
                                           SurfaceCase{"cylinderLarge", SurfaceCase::Cylinder, 3e4},
                                           SurfaceCase{"sphere", SurfaceCase::Sphere, 1},
                                           SurfaceCase{"sphereInMicrons", SurfaceCase::Sphere, 5e-5}),
                         [](const auto& info) { return info.param.name; });

// --- Signs: one side for the whole cloud, so the signs of neighbours agree.

// Surfaces whose normal and normal curvature are known in closed form, in a tilted frame away from
// the origin, each with the side the analysis documents: outward for the tube and the sphere,
// along the tilt (its largest coordinate is +z) for the saddle w = (u^2 - v^2) / (2 r).
struct SignCase {
  std::string name;
  enum Shape { Cylinder, Sphere, Saddle } shape;
};

class CurvatureSigns : public ::testing::TestWithParam<SignCase> {};

TEST_P(CurvatureSigns, AtEveryInteriorPointAreTheAnalyticOnes) {
  testing::ConsoleCapture quiet;
  const SignCase& c = GetParam();
  const double r = 2;
  const Vec3 offset(4, -3, 2);
  Vec3 e1, e2;
  testing::crossAxes(kTilted, e1, e2);
  std::vector<Vec3> points;
  switch (c.shape) {
    case SignCase::Cylinder:
      points = testing::cylinderSamples(r, 100, 40, offset, kTilted);  // 5 long
      break;
    case SignCase::Sphere:
      points = testing::sphereSamples(r, 3000, offset);
      break;
    case SignCase::Saddle:
      points = testing::saddleSamples(r, 45, 0.1, offset, kTilted);  // 4.4 wide
      break;
  }
  PointCloud cloud;
  cloud.setPoints(points);
  ASSERT_TRUE(cloud.analyseCurvature(28));

  int checked = 0, wrongSide = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec3 q = points[i] - offset;
    // The analytic unit normal and the normal curvature along a unit tangent d.
    Vec3 normal;
    std::function<double(const Vec3&)> normalCurvature;
    switch (c.shape) {
      case SignCase::Cylinder:
        if (std::abs(q.dot(kTilted)) > 1.5) continue;  // away from the open ends
        normal = (q - q.dot(kTilted) * kTilted).normalized();
        normalCurvature = [&](const Vec3& d) { return -(1 - std::pow(d.dot(kTilted), 2)) / r; };
        break;
      case SignCase::Sphere:
        normal = q.normalized();
        normalCurvature = [&](const Vec3&) { return -1 / r; };
        break;
      case SignCase::Saddle: {
        const double u = q.dot(e1), v = q.dot(e2);
        if (std::max(std::abs(u), std::abs(v)) > 1.7) continue;  // away from the border
        const double wu = u / r, wv = -v / r, root = std::sqrt(1 + wu * wu + wv * wv);
        normal = (kTilted - wu * e1 - wv * e2) / root;
        normalCurvature = [=](const Vec3& d) { return (std::pow(d.dot(e1), 2) - std::pow(d.dot(e2), 2)) / (r * root); };
        break;
      }
    }
    SCOPED_TRACE("point " + std::to_string(i));
    ++checked;
    if (cloud.normals()[i].dot(normal) < 0) ++wrongSide;
    EXPECT_GT(cloud.normals()[i].dot(normal), std::cos(3 * kDegree));
    const struct {
      double k;
      Vec3 d;
    } principal[] = {{cloud.curvMax()[i], cloud.dirMax()[i]}, {cloud.curvMin()[i], cloud.dirMin()[i]}};
    for (const auto& [k, d] : principal) {
      const double analytic = normalCurvature(d);
      if (std::abs(analytic) * r < 0.2) continue;  // the tube's axis: no sign to speak of
      EXPECT_EQ(k > 0, analytic > 0) << "k " << k << ", analytic " << analytic;
      EXPECT_NEAR(k * r, analytic * r, 0.05);
    }
    if (::testing::Test::HasFailure()) break;  // one point's report is enough
  }
  EXPECT_EQ(wrongSide, 0);
  EXPECT_GT(checked, 1000);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CurvatureSigns,
                         ::testing::Values(SignCase{"cylinder", SignCase::Cylinder},
                                           SignCase{"sphere", SignCase::Sphere}, SignCase{"saddle", SignCase::Saddle}),
                         [](const auto& info) { return info.param.name; });

// Two spheres apart share no neighbours: each part of the cloud gets its own outward side.
TEST(PointCloudNormals, EachSeparatePartFacesAwayFromItsOwnCentre) {
  testing::ConsoleCapture quiet;
  std::vector<Vec3> points = testing::sphereSamples(1, 800, Vec3(-3, 0, 0));
  for (const Vec3& p : testing::sphereSamples(0.5, 800, Vec3(3, 1, 0))) points.push_back(p);
  PointCloud cloud;
  cloud.setPoints(points);
  ASSERT_TRUE(cloud.analyseCurvature(28));
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec3 centre = i < 800 ? Vec3(-3, 0, 0) : Vec3(3, 1, 0);
    ASSERT_GT(cloud.normals()[i].dot((points[i] - centre).normalized()), std::cos(3 * kDegree)) << i;
    ASSERT_LT(cloud.curvMin()[i], 0) << i;
  }
}

// A sphere written with a normal on every line, each of them pointing out or in at random: every
// point's curvature is signed along its own line's normal, whatever its neighbours say; turning
// every normal of the file over turns every sign over.
TEST(PointCloudNormals, AFilesNormalsNameEachPointsSide) {
  testing::ScratchDir dir;
  testing::ConsoleCapture quiet;
  const double r = 1.5;
  const Vec3 centre(1, 2, 3);
  const std::vector<Vec3> points = testing::sphereSamples(r, 1500, centre);
  std::mt19937 random(11);
  std::vector<double> side(points.size());
  for (double& s : side) s = random() % 2 ? 1 : -1;
  auto writeWithNormals = [&](const std::string& name, double turn) {
    std::ostringstream text;
    text.precision(17);
    for (size_t i = 0; i < points.size(); ++i) {
      const Vec3 n = 2 * turn * side[i] * (points[i] - centre) / r;  // not unit: only the side counts
      text << points[i].x() << ' ' << points[i].y() << ' ' << points[i].z() << ' ' << n.x() << ' ' << n.y() << ' '
           << n.z() << '\n';
    }
    testing::writeFile(dir / name, text.str());
    return (dir / name).string();
  };
  PointCloud given, turned;
  ASSERT_TRUE(given.readPoints(writeWithNormals("given.txt", 1)));
  ASSERT_TRUE(turned.readPoints(writeWithNormals("turned.txt", -1)));
  ASSERT_EQ(given.givenNormals().size(), points.size());
  ASSERT_TRUE(given.analyseCurvature(28));
  ASSERT_TRUE(turned.analyseCurvature(28));
  int outward = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    const Vec3 out = (points[i] - centre) / r;
    outward += side[i] > 0;
    ASSERT_GT(given.normals()[i].dot(side[i] * out), std::cos(3 * kDegree));
    ASSERT_NEAR(given.curvMax()[i] * r, -side[i], 0.02);  // bends away from an outward normal
    ASSERT_NEAR(given.curvMin()[i] * r, -side[i], 0.02);
    ASSERT_EQ(turned.curvMax()[i], -given.curvMax()[i]);
    ASSERT_EQ(turned.curvMin()[i], -given.curvMin()[i]);
    ASSERT_EQ(turned.normals()[i], -given.normals()[i]);
  }
  EXPECT_GT(outward, 600);
  EXPECT_LT(outward, 900);
}

// A file that gives the normal of one line in 25 (inward) and none on the others: the points
// without one take the side of those that have one, so the whole sphere faces in.
TEST(PointCloudNormals, PointsWithoutANormalFollowTheGivenOnes) {
  testing::ScratchDir dir;
  testing::ConsoleCapture quiet;
  const std::vector<Vec3> points = testing::sphereSamples(1, 1500, Vec3::Zero());
  std::ostringstream text;
  text.precision(17);
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec3& p = points[i];
    text << p.x() << ' ' << p.y() << ' ' << p.z();
    if (i % 25 == 0) text << ' ' << -p.x() << ' ' << -p.y() << ' ' << -p.z();
    text << '\n';
  }
  testing::writeFile(dir / "some.txt", text.str());
  PointCloud cloud;
  ASSERT_TRUE(cloud.readPoints((dir / "some.txt").string()));
  ASSERT_TRUE(cloud.analyseCurvature(28));
  for (size_t i = 0; i < points.size(); ++i) {
    ASSERT_LT(cloud.normals()[i].dot(points[i]), -std::cos(3 * kDegree)) << i;
    ASSERT_GT(cloud.curvMax()[i], 0) << i;
    ASSERT_GT(cloud.curvMin()[i], 0) << i;
  }
}

// A cloud of five points has too few for a quadratic: the plane fit leaves both curvatures and
// directions zero, however curved the points are.
TEST(PointCloudCurvature, FewerThanSixPointsUseThePlaneFit) {
  testing::ConsoleCapture quiet;
  PointCloud cloud;
  // The points lie on z = (x^2 + y^2) / 2, for example 0.1^2 / 2 = 0.005, whose curvature at the
  // origin is 1. A full quadratic in two variables has six coefficients, which five points cannot
  // determine.
  cloud.setPoints({{0, 0, 0}, {0.1, 0, 0.005}, {-0.1, 0, 0.005}, {0, 0.1, 0.005}, {0, -0.1, 0.005}});
  ASSERT_TRUE(cloud.analyseCurvature(28));
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(cloud.curvMax()[i], 0);
    EXPECT_EQ(cloud.curvMin()[i], 0);
    EXPECT_EQ(cloud.dirMax()[i], Vec3::Zero());
    EXPECT_EQ(cloud.dirMin()[i], Vec3::Zero());
  }
}

// The build message must appear once for two analyses with different neighbour counts, which shows
// that the second reuses the tree. An empty cloud and a neighbour count of 0 are both refused.
TEST(PointCloudCurvature, BuildsTheTreeOnceAndAnEmptyCloudHasNothingToAnalyse) {
  testing::ConsoleCapture capture;
  PointCloud cloud;
  EXPECT_FALSE(cloud.analyseCurvature(28));
  cloud.setPoints(testing::planeSamples(5, 1, Vec3::Zero(), Vec3::UnitZ()));
  EXPECT_FALSE(cloud.hasTree());
  ASSERT_TRUE(cloud.analyseCurvature(28));  // k above the point count: all 25 points
  ASSERT_TRUE(cloud.analyseCurvature(6));
  EXPECT_TRUE(cloud.hasTree());
  EXPECT_EQ(count(capture.out(), "build pt cloud kdtree..\n"), 1);
  EXPECT_EQ(count(capture.out(), "curvature updated\n"), 2);
  EXPECT_FALSE(cloud.analyseCurvature(0));
}

// --- Progress and cancellation of large clouds.

class StoppingProgress : public ProgressSink {
 public:
  // Installs itself as the progress sink for its own lifetime, and the destructor puts the earlier
  // one back, so the scope of the object decides which analysis it hears. previous_ is declared
  // last, so the other members are initialised before the sink is registered.
  explicit StoppingProgress(int stepsBeforeStop) : left_(stepsBeforeStop), previous_(progress().setSink(this)) {}
  ~StoppingProgress() override { progress().setSink(previous_); }
  void begin(std::string_view label) override { labels.emplace_back(label); }
  void step(double fraction) override {
    steps.push_back(fraction);
    --left_;
  }
  void end() override { ++ended; }
  // True once the given number of steps has been reported; with 0 it is true from the start.
  bool cancelled() override { return left_ <= 0; }
  std::vector<std::string> labels;
  std::vector<double> steps;
  int ended = 0;

 private:
  int left_;
  ProgressSink* previous_;
};

TEST(PointCloudCurvature, LargeCloudsReportProgressAndStopWhenAskedKeepingTheLastResults) {
  testing::ConsoleCapture capture;
  PointCloud cloud;
  cloud.setPoints(testing::planeSamples(317, 0.01, Vec3::Zero(), Vec3::UnitZ()));  // 100,489 points
  {
    // Cancels at the first query. The analysis must fail and leave no results, yet still call end
    // once.
    StoppingProgress stop(0);
    EXPECT_FALSE(cloud.analyseCurvature(8));
    EXPECT_FALSE(cloud.analysed());
    EXPECT_EQ(stop.ended, 1);
  }
  EXPECT_NE(capture.out().find("curvature analysis cancelled"), std::string::npos);

  // Small clouds report nothing; after a finished analysis a stopped one keeps its results.
  PointCloud small;
  small.setPoints(testing::cylinderSamples(1, 40, 20, Vec3::Zero(), Vec3::UnitZ()));
  {
    // This sink would cancel at once, so success on 800 points shows that a small cloud does not
    // heed it.
    StoppingProgress stop(0);
    ASSERT_TRUE(small.analyseCurvature(28));
    EXPECT_TRUE(stop.labels.empty());
  }
  cloud.setPoints(testing::cylinderSamples(1, 400, 251, Vec3::Zero(), Vec3::UnitZ()));  // 100,400 points
  // Allows three steps. Exactly three recorded fractions mean that the analysis stops at the first
  // query after the third.
  StoppingProgress stop(3);
  EXPECT_FALSE(cloud.analyseCurvature(8));
  EXPECT_EQ(stop.labels, std::vector<std::string>{"point-cloud curvature"});
  // Fatal on a mismatch, because the next check indexes the first two steps.
  ASSERT_EQ(stop.steps.size(), 3u);
  EXPECT_LT(stop.steps[0], stop.steps[1]);
  EXPECT_FALSE(cloud.analysed());
}

// --- Readers.

TEST(PointCloudRead, CentresThePointsAndDropsTheTree) {
  testing::ScratchDir dir;
  testing::ConsoleCapture capture;
  // Mixes line endings and adds trailing fields to the last line, which the plain reader must
  // ignore.
  testing::writeFile(dir / "a.txt", "1 2 3\n3 6 5\r\n-1 2 7 0.5 extra\n");
  PointCloud cloud;
  ASSERT_TRUE(cloud.readPoints((dir / "a.txt").string()));
  EXPECT_EQ(capture.err(), "");
  ASSERT_EQ(cloud.points().size(), 3u);
  EXPECT_EQ(cloud.boxMin(), Vec3(-1, 2, 3));
  EXPECT_EQ(cloud.boxMax(), Vec3(3, 6, 7));
  // The box keeps file coordinates while the points are centred on its middle, not on their mean.
  // The middle is (1, 4, 5), so (1, 2, 3) becomes (0, -2, -2); the box diagonal is (4, 4, 4), of
  // length sqrt(48).
  EXPECT_EQ(cloud.points()[0], Vec3(0, -2, -2));
  EXPECT_DOUBLE_EQ(cloud.radius(), 0.05 * std::sqrt(48.0));
  EXPECT_TRUE(cloud.values().empty());
  ASSERT_TRUE(cloud.analyseCurvature(3));
  EXPECT_TRUE(cloud.hasTree());

  testing::writeFile(dir / "b.txt", "0 0 0 0.25\n1 0 0 1\n");
  // New points make the old tree and analysis meaningless, so a successful read has to drop both.
  ASSERT_TRUE(cloud.readColoredPoints((dir / "b.txt").string()));
  EXPECT_FALSE(cloud.hasTree());
  EXPECT_FALSE(cloud.analysed());  // the directions of the old points are gone
  EXPECT_TRUE(cloud.dirMin().empty());
  EXPECT_EQ(cloud.values(), (std::vector<double>{0.25, 1}));
  ASSERT_TRUE(cloud.readPoints((dir / "a.txt").string()));
  EXPECT_TRUE(cloud.values().empty());  // no stale colours for the new points
}

// Six numbers on a line give the point a normal (made unit); three, four or five numbers, or a zero
// normal, give it none. The coloured reader's fourth number stays its value.
TEST(PointCloudRead, TakesANormalFromALineOfSixNumbers) {
  testing::ScratchDir dir;
  testing::ConsoleCapture capture;
  testing::writeFile(dir / "n.txt", "0 0 0 0 0 2\n1 0 0\n0 1 0 1 1\n0 0 1 0 0 0\n1 1 1 0 -3 0 extra\n2 0 0 0.5\n");
  PointCloud cloud;
  ASSERT_TRUE(cloud.readPoints((dir / "n.txt").string()));
  EXPECT_EQ(capture.err(), "");
  EXPECT_EQ(cloud.points().size(), 6u);
  EXPECT_EQ(cloud.givenNormals(),
            (std::vector<Vec3>{Vec3::UnitZ(), Vec3::Zero(), Vec3::Zero(), Vec3::Zero(), -Vec3::UnitY(), Vec3::Zero()}));
  testing::writeFile(dir / "plain.txt", "0 0 0\n1 0 0 0 0 0\n");
  ASSERT_TRUE(cloud.readPoints((dir / "plain.txt").string()));
  EXPECT_TRUE(cloud.givenNormals().empty());  // none given, and none left from the last file
  ASSERT_TRUE(cloud.readPoints((dir / "n.txt").string()));
  ASSERT_TRUE(cloud.readColoredPoints((dir / "n.txt").string()));
  EXPECT_TRUE(cloud.givenNormals().empty());
  EXPECT_EQ(cloud.values(), (std::vector<double>{0, 1, 0, 0, 0.5}));  // the fourth numbers
}

TEST(PointCloudRead, SkipsMalformedLinesAndCountsThemInOneMessage) {
  testing::ScratchDir dir;
  testing::ConsoleCapture capture;
  // Lines 3, 5, 6 and 8 are malformed; line 2 is blank and line 7 has a number too many.
  testing::writeFile(dir / "p.txt", "1 2 3\n   \nabc\n4 5 6\n7 8\n1e400 0 0\n7 8 9 10\n1 2 3x\n");
  PointCloud cloud;
  ASSERT_TRUE(cloud.readPoints((dir / "p.txt").string()));
  EXPECT_EQ(cloud.points().size(), 3u);
  EXPECT_EQ(count(capture.err(), "skipped"), 1) << capture.err();
  EXPECT_NE(capture.err().find("skipped 4 lines"), std::string::npos) << capture.err();
  EXPECT_NE(capture.err().find("the first is line 3"), std::string::npos) << capture.err();

  // The coloured reader needs four numbers: line 1 of this file is malformed for it.
  capture.clear();
  // A single skipped line also checks the singular wording of the message.
  testing::writeFile(dir / "c.txt", "1 2 3\n4 5 6 0.5\n");
  ASSERT_TRUE(cloud.readColoredPoints((dir / "c.txt").string()));
  EXPECT_EQ(cloud.points().size(), 1u);
  EXPECT_NE(capture.err().find("skipped 1 line without \"x y z s\""), std::string::npos) << capture.err();
}

// Each failing file is read into a cloud that already has points, an analysis and a tree, and all
// three must survive. A reader therefore may not touch the cloud before the whole file has been
// accepted.
TEST(PointCloudRead, AFileThatCannotBeReadKeepsTheCloud) {
  testing::ScratchDir dir;
  testing::writeFile(dir / "good.txt", "0 0 0\n1 0 0\n0 1 0\n");
  testing::writeFile(dir / "empty.txt", "\n\nx y z\n");
  // The first line is a valid point, so the failure comes only after something has been parsed,
  // and that point must not reach the cloud.
  testing::writeFile(dir / "long.txt", "0 0 0\n" + std::string(kLongestLine + 1, '1') + "\n");
  std::filesystem::create_directory(dir / "folder");
  const struct {
    const char* file;
    const char* message;
  } cases[] = {{"missing.txt", "Failed to open file: "},
               {"folder", "is not a regular file"},
               {"empty.txt", "holds no point"},
               {"long.txt", "line 2 is longer than 1 MiB"}};
  for (const auto& c : cases) {
    // Both readers must keep the same promise, and each run gets a fresh cloud so that no case
    // depends on another.
    for (bool coloured : {false, true}) {
      SCOPED_TRACE(std::string(c.file) + (coloured ? " coloured" : " plain"));
      testing::ConsoleCapture capture;
      PointCloud cloud;
      ASSERT_TRUE(cloud.readPoints((dir / "good.txt").string()));
      ASSERT_TRUE(cloud.analyseCurvature(3));
      const std::vector<Vec3> before = cloud.points();
      const std::string path = (dir / c.file).string();
      EXPECT_FALSE(coloured ? cloud.readColoredPoints(path) : cloud.readPoints(path));
      EXPECT_EQ(cloud.points(), before);
      EXPECT_TRUE(cloud.analysed());
      EXPECT_TRUE(cloud.hasTree());
      EXPECT_NE(capture.err().find(c.message), std::string::npos) << capture.err();
      EXPECT_NE(capture.err().find("the point cloud is left as it was"), std::string::npos);
    }
  }
}

// --- The curvature table, read back with nothing but the standard library.

std::vector<std::vector<double>> readCsvRows(const std::string& text, std::string& header) {
  // The first line goes to header and each later one becomes a row. std::stod throws on a field
  // that does not start with a number, which fails the calling test.
  std::istringstream in(text);
  std::getline(in, header);
  std::vector<std::vector<double>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<double> row;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) row.push_back(std::stod(field));
    rows.push_back(row);
  }
  return rows;
}

TEST(CurvatureCsv, HoldsAHeaderAndOneRowPerPointAsRead) {
  testing::ScratchDir dir;
  testing::ConsoleCapture capture;
  PointCloud cloud;
  const std::string path = (dir / "k.csv").string();
  EXPECT_FALSE(writeCurvatureCsv(cloud, path));
  EXPECT_NE(capture.err().find("no point cloud loaded"), std::string::npos);
  const std::vector<Vec3> points = testing::cylinderSamples(2, 120, 31, Vec3(10, 20, 30), Vec3::UnitY());
  cloud.setPoints(points);
  EXPECT_FALSE(writeCurvatureCsv(cloud, path));
  EXPECT_NE(capture.err().find("the point cloud has no curvature analysis"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path));

  ASSERT_TRUE(cloud.analyseCurvature(28));
  ASSERT_TRUE(writeCurvatureCsv(cloud, path));
  std::string header;
  const auto rows = readCsvRows(testing::readFile(path), header);
  EXPECT_EQ(header, "x,y,z,k1,k2,d1x,d1y,d1z,d2x,d2y,d2z,nx,ny,nz");
  ASSERT_EQ(rows.size(), points.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 14u);
    EXPECT_LT((Vec3(rows[i][0], rows[i][1], rows[i][2]) - points[i]).norm(), 1e-12);
    EXPECT_GE(std::abs(rows[i][3]), std::abs(rows[i][4]));
    const Vec3 normal(rows[i][11], rows[i][12], rows[i][13]);
    EXPECT_NEAR(normal.norm(), 1, 1e-12);
    if (std::abs(rows[i][1] - 20) < 0.5) {  // away from the open ends
      EXPECT_NEAR(rows[i][3], -0.5, 0.01);  // outward normals: the tube bends away from them
      EXPECT_LT(angleBetweenLines(Vec3(rows[i][8], rows[i][9], rows[i][10]), Vec3::UnitY()), 2 * kDegree);
      EXPECT_GT(normal.dot(Vec3(rows[i][0] - 10, 0, rows[i][2] - 30) / 2), std::cos(2 * kDegree));
    }
  }
}

}  // namespace
}  // namespace corvane
