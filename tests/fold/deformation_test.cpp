#include "fold/deformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "fold/deformation_solves.h"
#include "fold/distortion.h"
#include "fold/fold_transforms.h"
#include "fold/fold_width_angle.h"
#include "fold/variable_layout.h"
#include "grid_sheet.h"
#include "mesh/apply_base.h"
#include "numerics/angles.h"
#include "sheet_checks.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::GridSheet;
using namespace testing;

struct FoldCase {
  std::string name;
  double degrees;
};

class StraightSharpFold : public ::testing::TestWithParam<FoldCase> {};

// Only the fold-line vertices carry the angle: the two sides stay planar and meet at the fold angle.
TEST_P(StraightSharpFold, GivesTwoPlanesTheFoldAngleApart) {
  testing::ConsoleCapture capture;
  const double theta = GetParam().degrees * kDegree;
  GridSheet sheet(9, 9, middleFold(), {theta});
  applyBase(*sheet.mesh);
  SheetPatch& patch = *sheet.patch;
  const CSheetMesh& mesh = *sheet.mesh;
  for (int r = 0; r < 9; ++r) patch.foldAngle[r * 9 + 4] = theta;
  patch.seedVertex = mesh.centerVertex;
  const Vec3 seedBefore = point(mesh, patch.seedVertex);
  rebuildFoldTransforms(patch);
  ASSERT_TRUE(deformStep(patch, testing::gridParams())) << capture.all();

  const double measured = angleBetween(sideNormal(mesh, leftSide), sideNormal(mesh, rightSide));
  EXPECT_NEAR(measured, std::abs(theta), 1 * kDegree);
  expectEdgeLengthsPreserved(mesh, 1e-6);
  EXPECT_LT(averageDistortion(patch), 1e-12);
  EXPECT_EQ(point(mesh, patch.seedVertex), seedBefore);
  const VertexFrame& seedFrame = patch.vertexFrames[patch.seedVertex];
  const auto seed = mesh.vertex_handle(patch.seedVertex);
  EXPECT_EQ(seedFrame.t1, mesh.baseU(seed));
  EXPECT_EQ(seedFrame.n, mesh.baseNormal(seed));
}

// The extra iterations diffuse the angles; vertices the fold does not reach have no direction to
// fold about and must stay in their planes.
TEST_P(StraightSharpFold, StaysTwoPlanesThroughExtraIterations) {
  testing::ConsoleCapture capture;
  const double theta = GetParam().degrees * kDegree;
  GridSheet sheet(9, 9, middleFold(), {theta});
  applyBase(*sheet.mesh);
  setFoldWidthAngle(*sheet.patch, 0, 0, theta);
  SheetParams params = testing::gridParams();
  params.extraIter = 2;
  deformPatch(*sheet.patch, params, true);
  const CSheetMesh& mesh = *sheet.mesh;
  const double measured = angleBetween(sideNormal(mesh, leftSide), sideNormal(mesh, rightSide));
  EXPECT_NEAR(measured, std::abs(theta), 1 * kDegree);
  expectEdgeLengthsPreserved(mesh, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Angles, StraightSharpFold,
                         ::testing::Values(FoldCase{"deg30", 30}, FoldCase{"deg90", 90}, FoldCase{"deg150", 150},
                                           FoldCase{"minus90", -90}),
                         [](const auto& info) { return info.param.name; });

// The pipeline ends by filling the curvature records: a vertex on a sharp 90-degree fold bends
// across it, its direction of least curvature runs along the fold, and a vertex two rings away
// from the fold stays flat.
TEST(DeformPatch, FillsThePrincipalCurvatureRecordsAlongTheFold) {
  testing::ConsoleCapture capture;
  const double theta = 90 * kDegree;
  GridSheet sheet(9, 9, middleFold(), {theta});
  applyBase(*sheet.mesh);
  setFoldWidthAngle(*sheet.patch, 0, 0, theta);
  deformPatch(*sheet.patch, testing::gridParams(), true);
  const CSheetMesh& mesh = *sheet.mesh;
  const CCurvature& onFold = mesh.curvature(mesh.vertex_handle(4 * 9 + 4));
  EXPECT_GT(std::abs(onFold.k1), 0.1);
  const Vec3 along = point(mesh, 5 * 9 + 4) - point(mesh, 3 * 9 + 4);
  EXPECT_LT(std::acos(std::min(1.0, std::abs(onFold.d2.dot(along.normalized())))), 2 * kDegree);
  const CCurvature& away = mesh.curvature(mesh.vertex_handle(4 * 9 + 1));
  EXPECT_LT(std::abs(away.k1), 1e-6);
  EXPECT_EQ(away.d1, Vec3::Zero());
}

// All fold angles 0 on a flat base: the whole pipeline gives back the flat sheet.
TEST(DeformPatch, ZeroAnglesReproduceTheFlatSheet) {
  const struct {
    const char* name;
    std::vector<std::vector<int>> folds;
  } cases[] = {{"no fold", {}}, {"zero-angle fold", middleFold()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ConsoleCapture capture;
    GridSheet sheet(9, 9, c.folds, std::vector<double>(c.folds.size(), 0.0));
    applyBase(*sheet.mesh);
    for (size_t id = 0; id < c.folds.size(); ++id) setFoldWidthAngle(*sheet.patch, static_cast<int>(id), 2, 0);
    deformPatch(*sheet.patch, testing::gridParams(), true);
    const CSheetMesh& mesh = *sheet.mesh;
    for (auto v : mesh.vertices()) {
      const Vec3 expected(mesh.uv(v).x(), mesh.uv(v).y(), 0);
      EXPECT_LT((point(mesh, v.idx()) - expected).norm(), 1e-9) << "vertex " << v.idx();
    }
    EXPECT_NE(capture.out().find("average distort = "), std::string::npos);
  }
}

TEST(DeformStep, WithoutSeedPrintsTheMessageAndChangesNothing) {
  testing::ConsoleCapture capture;
  GridSheet sheet(3, 3, {});
  applyBase(*sheet.mesh);
  capture.clear();
  sheet.mesh->set_point(sheet.mesh->vertex_handle(4), OpenMesh::Vec3d(7, 8, 9));
  rebuildFoldTransforms(*sheet.patch);
  EXPECT_FALSE(deformStep(*sheet.patch, testing::gridParams()));
  EXPECT_EQ(capture.err(), "Please specify a fold seed vertex\n");
  EXPECT_EQ(point(*sheet.mesh, 4), Vec3(7, 8, 9));
  EXPECT_EQ(point(*sheet.mesh, 0), Vec3(0, 0, 0));
}

// extra iter k runs k + 1 deformation steps, each factorising the position matrix once.
TEST(DeformPatch, ExtraIterationsRunOneStepMoreEach) {
  for (int extra : {0, 2}) {
    SCOPED_TRACE(extra);
    GridSheet sheet(5, 5, {{2, 7, 12, 17, 22}}, {0.5});
    applyBase(*sheet.mesh);
    setFoldWidthAngle(*sheet.patch, 0, 1, 0.5);
    SheetParams params = testing::gridParams();
    params.extraIter = extra;
    testing::ConsoleCapture capture;
    const int before = sheet.patch->solveSteps;
    deformPatch(*sheet.patch, params, true);
    EXPECT_EQ(sheet.patch->solveSteps - before, extra + 1);
  }
}

//  A 5 x 5 grid with fold 0 up column 2 and fold 1 along row 2: vertex 12 lies on both and is cut
//  into one piece per outgoing edge.
TEST(DeformStep, CrossingWithZeroAnglesKeepsTheFlatSheet) {
  testing::ConsoleCapture capture;
  GridSheet sheet(5, 5, {{2, 7, 12, 17, 22}, {10, 11, 12, 13, 14}}, {0, 0});
  applyBase(*sheet.mesh);
  const CSheetMesh& mesh = *sheet.mesh;
  ASSERT_EQ(mesh.vertexFoldId(mesh.vertex_handle(12)), -2);
  sheet.patch->seedVertex = 0;
  rebuildFoldTransforms(*sheet.patch);
  ASSERT_TRUE(deformStep(*sheet.patch, testing::gridParams()));
  ASSERT_EQ(sheet.patch->crossingCopies.size(), 1u);
  EXPECT_EQ(sheet.patch->crossingCopies[0].size(), 6u);  // six outgoing edges on this grid
  for (auto v : mesh.vertices())
    EXPECT_LT((point(mesh, v.idx()) - Vec3(mesh.uv(v).x(), mesh.uv(v).y(), 0)).norm(), 1e-9) << v.idx();
  for (const Vec3& copy : sheet.patch->copyPositions) EXPECT_LT((copy - Vec3(2, 2, 0)).norm(), 1e-9);
}

// The same crossing with only the column folded is a plain straight fold: the cut-apart crossing
// vertex must not bend the row, so the two sides meet at the column's angle.
TEST(DeformStep, CrossingWithOneFlatFoldGivesTwoPlanes) {
  for (double degrees : {45.0, -120.0}) {
    SCOPED_TRACE(degrees);
    testing::ConsoleCapture capture;
    const double theta = degrees * kDegree;
    GridSheet sheet(5, 5, {{2, 7, 12, 17, 22}, {10, 11, 12, 13, 14}}, {theta, 0});
    applyBase(*sheet.mesh);
    for (int v : {2, 7, 12, 17, 22}) sheet.patch->foldAngle[v] = theta;
    sheet.patch->foldAngle[12] = 0;  // a crossing folds each edge by its far end's angle
    sheet.patch->seedVertex = 0;
    rebuildFoldTransforms(*sheet.patch);
    ASSERT_TRUE(deformStep(*sheet.patch, testing::gridParams())) << capture.all();
    const CSheetMesh& mesh = *sheet.mesh;
    const Vec3 left = sideNormal(mesh, [](const Vec2& uv) { return uv.x() <= 2.0 + 1e-9; });
    const Vec3 right = sideNormal(mesh, [](const Vec2& uv) { return uv.x() >= 2.0 - 1e-9; });
    EXPECT_NEAR(angleBetween(left, right), std::abs(theta), 1 * kDegree);
    expectEdgeLengthsPreserved(mesh, 1e-6);
  }
}

// Both lines folded cannot be met exactly; the crossing vertex ends at the mean of the positions
// its pieces were solved to, and the pieces stay together.
TEST(DeformStep, CrossingVertexEndsAtTheMeanOfItsCopies) {
  testing::ConsoleCapture capture;
  const std::vector<std::vector<int>> folds = {{2, 7, 12, 17, 22}, {10, 11, 12, 13, 14}};
  GridSheet sheet(5, 5, folds, {60 * kDegree, 30 * kDegree});
  applyBase(*sheet.mesh);
  SheetPatch& patch = *sheet.patch;
  for (int v : folds[0]) patch.foldAngle[v] = 60 * kDegree;
  for (int v : folds[1]) patch.foldAngle[v] = 30 * kDegree;
  patch.seedVertex = 0;
  rebuildFoldTransforms(patch);

  // The solves on their own, as the step runs them, give the pieces' positions.
  buildVariableLayout(patch);
  buildCrossingCopies(patch);
  ASSERT_TRUE(solveFrames(patch) && solvePositions(patch));
  const CSheetMesh& mesh = *sheet.mesh;
  Vec3 mean = point(mesh, 12);
  for (const Vec3& copy : patch.copyPositions) mean += copy;
  mean /= static_cast<double>(1 + patch.copyPositions.size());

  rebuildFoldTransforms(patch);
  ASSERT_TRUE(deformStep(patch, testing::gridParams()));
  EXPECT_LT((point(mesh, 12) - mean).norm(), 1e-9);
  for (const Vec3& copy : patch.copyPositions) EXPECT_LT((copy - mean).norm(), 0.25);
  for (auto v : mesh.vertices()) EXPECT_TRUE(point(mesh, v.idx()).allFinite());
  EXPECT_LT(averageDistortion(patch), 0.05);
}

// Two corners sewn together end at one point in every sew mode; the modes tie their frames.
TEST(DeformStep, SewnVerticesCoincideInEveryMode) {
  const struct {
    const char* name;
    int mode;
  } cases[] = {{"Free", 0}, {"Same Normal", 1}, {"Oppo Normal", 2}, {"Same Frame", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ConsoleCapture capture;
    GridSheet sheet(3, 3, {});
    applyBase(*sheet.mesh);
    sheet.mesh->sewPairs.push_back({0, 8, c.mode});
    sheet.patch->seedVertex = 4;
    rebuildFoldTransforms(*sheet.patch);
    ASSERT_TRUE(deformStep(*sheet.patch, testing::gridParams()));
    const CSheetMesh& mesh = *sheet.mesh;
    EXPECT_LT((point(mesh, 0) - point(mesh, 8)).norm(), 1e-12);
    const VertexFrame& a = sheet.patch->vertexFrames[0];
    const VertexFrame& b = sheet.patch->vertexFrames[8];
    for (const Vec3& n : {a.n, b.n}) EXPECT_TRUE(n.allFinite());
    if (c.mode == 1) EXPECT_LT((a.n - b.n).norm(), 1e-12);
    if (c.mode == 2) EXPECT_LT((a.n + b.n).norm(), 1e-12);
    if (c.mode == 3) {
      EXPECT_LT((a.t1 - b.t1).norm(), 1e-12);
      EXPECT_LT((a.t2 - b.t2).norm(), 1e-12);
      EXPECT_LT((a.n - b.n).norm(), 1e-12);
    }
  }
}

//  A 13 x 9 grid with one straight fold up column u = 6, a few units wide: without "true fold
//  angle" the angle between the far sides is the fold angle scaled by the summed foldlet weights,
//  1 + diffuseScale sqrt(n).
TEST(DeformPatch, WideStraightFoldTurnsBySummedWeights) {
  const struct { double degrees, width; } cases[] = {{30, 2}, {30, 3}, {90, 2}, {90, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees << " degrees, width " << c.width);
    testing::ConsoleCapture capture;
    std::vector<int> chain;
    for (int r = 0; r < 9; ++r) chain.push_back(r * 13 + 6);
    GridSheet sheet(13, 9, {chain}, {c.degrees * kDegree});
    applyBase(*sheet.mesh);
    setFoldWidthAngle(*sheet.patch, 0, c.width, c.degrees * kDegree);
    SheetParams params = testing::gridParams();
    params.trueFoldAngle = 0;
    deformPatch(*sheet.patch, params, true);
    const CSheetMesh& mesh = *sheet.mesh;
    Vec3 left = Vec3::Zero(), right = Vec3::Zero();
    for (auto f : mesh.faces()) {
      bool inLeft = true, inRight = true;
      for (auto v : mesh.fv_range(f)) {
        inLeft = inLeft && mesh.uv(v).x() <= 1;
        inRight = inRight && mesh.uv(v).x() >= 11;
      }
      if (inLeft) left += faceNormal(mesh, f);
      if (inRight) right += faceNormal(mesh, f);
    }
    const double n = static_cast<double>(sheet.patch->influenceItems[0].size());
    const double predicted = c.degrees * (1 + params.diffuseScale * std::sqrt(n));
    EXPECT_NEAR(angleBetween(left.normalized(), right.normalized()) / kDegree, predicted, 0.1);
    EXPECT_LT(averageDistortion(*sheet.patch), 1e-5);
  }
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// A sheet in two pieces: the piece without the seed has nothing to fix its frames, so the frame
// matrix is singular. The step says so and leaves the sheet as it was.
TEST(DeformStep, FailedFactorisationLeavesTheSheetAsItWas) {
  TriangulationResult t;
  t.points = {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(5, 0), Vec2(6, 0), Vec2(5, 1)};
  t.pointMarkers.assign(6, 0);
  t.triangles = {{0, 1, 2}, {3, 4, 5}};
  CSheetMesh mesh(t, 1.0, testing::gridParams());
  applyBase(mesh);
  SheetPatch patch(&mesh);
  for (auto v : mesh.vertices()) mesh.set_point(v, OpenMesh::Vec3d(v.idx(), 7, 7));
  patch.seedVertex = 0;
  rebuildFoldTransforms(patch);
  const std::vector<VertexFrame> frames = patch.vertexFrames;
  testing::ConsoleCapture capture;
  EXPECT_FALSE(deformStep(patch, testing::gridParams()));
  EXPECT_NE(capture.err().find("deformation step failed: the sheet is left as it was"), std::string::npos)
      << capture.all();
  for (auto v : mesh.vertices()) EXPECT_EQ(testing::point(mesh, v.idx()), Vec3(v.idx(), 7, 7));
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(patch.vertexFrames[i].n, frames[i].n);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Two crossing folds refolded at new angles, and then with a new fold-edge weight, come out as a
// sheet folded afresh with those settings: a kept factor of the position matrix never outlives
// the matrix it was made from.
TEST(DeformPatch, RefoldingAtNewSettingsMatchesAFreshFold) {
  testing::ConsoleCapture capture;
  const std::vector<std::vector<int>> folds = {{2, 7, 12, 17, 22}, {10, 11, 12, 13, 14}};
  auto fold = [&](GridSheet& sheet, double a, double b, const SheetParams& params) {
    setFoldWidthAngle(*sheet.patch, 0, 0.5, a);
    setFoldWidthAngle(*sheet.patch, 1, 0.5, b);
    deformPatch(*sheet.patch, params, true);
  };
  auto expectSamePoints = [](const CSheetMesh& a, const CSheetMesh& b) {
    for (auto v : a.vertices()) EXPECT_LT((a.point(v) - b.point(b.vertex_handle(v.idx()))).norm(), 1e-9) << v.idx();
  };
  SheetParams params = testing::gridParams();
  GridSheet kept(5, 5, folds, {0, 0});
  applyBase(*kept.mesh);
  fold(kept, 10 * kDegree, 20 * kDegree, params);
  fold(kept, 60 * kDegree, 30 * kDegree, params);
  GridSheet fresh(5, 5, folds, {0, 0});
  applyBase(*fresh.mesh);
  fold(fresh, 60 * kDegree, 30 * kDegree, params);
  expectSamePoints(*kept.mesh, *fresh.mesh);

  params.featureW = 5;
  fold(kept, 60 * kDegree, 30 * kDegree, params);
  GridSheet weighted(5, 5, folds, {0, 0});
  applyBase(*weighted.mesh);
  fold(weighted, 60 * kDegree, 30 * kDegree, params);
  expectSamePoints(*kept.mesh, *weighted.mesh);
}

}  // namespace
}  // namespace corvane
