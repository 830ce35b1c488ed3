/*
 * Tests the shape-matching simulation on a 5 x 5 grid with a 90 degree fold. FoldedGrid builds the
 * fold targets, scatterStart moves simPositions away from them, and referenceGoals works out where
 * each vertex should go, for comparison with shapeMatchingIteration. The goals have to be taken
 * before the iteration, which overwrites simPositions. The last two tests go through deformStep
 * and read the mesh points instead.
 */
#include "fold/shape_matching.h"

#include <gtest/gtest.h>

#include <Eigen/SVD>
#include <numbers>

#include "fold/deformation.h"
#include "fold/fold_transforms.h"
#include "grid_sheet.h"
#include "mesh/apply_base.h"
#include "numerics/angles.h"
#include "sheet_checks.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using namespace testing;

// A 5 x 5 grid folded sharply by 90 degrees up its middle column, its targets built.
struct FoldedGrid {
  FoldedGrid() : sheet(5, 5, {{2, 7, 12, 17, 22}}, {90 * kDegree}) {
    applyBase(*sheet.mesh);
    // Only the fold's own vertices get the angle, which keeps the bend on one column. The angles
    // have to be in place before rebuildFoldTransforms builds the targets.
    for (int v : {2, 7, 12, 17, 22}) sheet.patch->foldAngle[v] = 90 * kDegree;
    sheet.patch->seedVertex = 12;
    rebuildFoldTransforms(*sheet.patch);
  }
  GridSheet sheet;
};

// Start positions off the folded shape, so that every fit has work to do.
void scatterStart(SheetPatch& patch) {
  const CSheetMesh& mesh = *patch.mesh;
  for (auto v : mesh.vertices()) {
    // Offsets taken from the index repeat on every run and differ from vertex to vertex; vertex 0,
    // for one, moves by (0, 0.07, 0).
    const int i = v.idx();
    patch.simPositions[i] =
        Vec3(mesh.uv(v).x() + 0.1 * std::sin(i), mesh.uv(v).y() + 0.07 * std::cos(3 * i), 0.2 * std::sin(2 * i));
  }
}

// The goal of every vertex computed here with an SVD fit per stencil, apart from the simulation code.
std::vector<Vec3> referenceGoals(const SheetPatch& patch) {
  const size_t vertices = patch.simPositions.size();
  std::vector<Vec3> sum(vertices, Vec3::Zero());
  std::vector<int> uses(vertices, 0);
  // A stencil has up to four vertices and a negative id marks an empty slot, so the loops skip
  // those and the means divide by count instead of 4.
  for (const FoldTarget& target : patch.foldTargets) {
    Vec3 centre = Vec3::Zero(), targetMean = Vec3::Zero();
    for (int slot = 0; slot < 4; ++slot)
      if (target.ids[slot] >= 0) centre += patch.simPositions[target.ids[slot]], targetMean += target.points[slot];
    centre /= target.count;
    targetMean /= target.count;
    // Positions stand on the left and targets on the right, so the rotation found below turns the
    // target into the present pose; swapped, it would be the inverse.
    Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
    for (int slot = 0; slot < 4; ++slot)
      if (target.ids[slot] >= 0)
        covariance += (patch.simPositions[target.ids[slot]] - centre) * (target.points[slot] - targetMean).transpose();
    const Eigen::JacobiSVD<Eigen::Matrix3d> svd(covariance, Eigen::ComputeFullU | Eigen::ComputeFullV);
    Eigen::Matrix3d d = Eigen::Matrix3d::Identity();
    // U V^T can be a reflection, with determinant -1. Negating the direction of the smallest
    // singular value, which Eigen sorts last, gives the best proper rotation at the least cost in
    // fit.
    d(2, 2) = (svd.matrixU() * svd.matrixV().transpose()).determinant() > 0 ? 1 : -1;
    const Eigen::Matrix3d R = svd.matrixU() * d * svd.matrixV().transpose();
    for (int slot = 0; slot < 4; ++slot) {
      if (target.ids[slot] < 0) continue;
      sum[target.ids[slot]] += R * (target.points[slot] - targetMean) + centre;
      ++uses[target.ids[slot]];
    }
  }
  // A vertex shared by several stencils gets the plain mean of their goals; one that no stencil
  // uses gets zero, which avoids dividing by zero.
  for (size_t v = 0; v < vertices; ++v) sum[v] = uses[v] ? Vec3(sum[v] / uses[v]) : Vec3::Zero();
  return sum;
}

// Full stiffness closes the whole gap to the goal in one unit step, and neither damping nor
// gravity alters the move.
SheetParams jumpParams() {
  SheetParams params = gridParams();
  params.stiffness = 1;
  params.tStep = 1;
  params.speedDamp = 0;
  params.gravity = 0;
  return params;
}

TEST(ShapeMatching, WithoutStiffnessAndGravityNothingMoves) {
  FoldedGrid grid;
  SheetPatch& patch = *grid.sheet.patch;
  scatterStart(patch);
  const std::vector<Vec3> start = patch.simPositions;
  SheetParams params = gridParams();
  params.stiffness = 0;
  params.gravity = 0;
  for (int k = 0; k < 5; ++k) shapeMatchingIteration(patch, params);
  // The comparison is exact: with no pull and no gravity, not even rounding may reach a position.
  for (size_t v = 0; v < start.size(); ++v) EXPECT_EQ(patch.simPositions[v], start[v]) << v;
}

TEST(ShapeMatching, FullStiffnessUnitStepNoDampingJumpsToTheAveragedGoal) {
  FoldedGrid grid;
  SheetPatch& patch = *grid.sheet.patch;
  scatterStart(patch);
  const std::vector<Vec3> goals = referenceGoals(patch);
  shapeMatchingIteration(patch, jumpParams());
  for (size_t v = 0; v < goals.size(); ++v) EXPECT_LT((patch.simPositions[v] - goals[v]).norm(), 1e-5) << v;
}

TEST(ShapeMatching, SewnVerticesReceiveTheSameGoal) {
  FoldedGrid grid;
  SheetPatch& patch = *grid.sheet.patch;
  patch.sewGroups = {{{0, 24}, 0}};
  scatterStart(patch);
  const std::vector<Vec3> goals = referenceGoals(patch);
  shapeMatchingIteration(patch, jumpParams());
  EXPECT_EQ(patch.simPositions[0], patch.simPositions[24]);
  // referenceGoals ignores sewGroups, so goals holds what the two corners would get unsewn, and
  // the sewn pair has to land on the midpoint.
  EXPECT_LT((patch.simPositions[0] - (goals[0] + goals[24]) / 2).norm(), 1e-5);
}

// The exactly folded sheet is at rest: every stencil already sits on its target.
TEST(ShapeMatching, TheExactFoldIsAFixedPoint) {
  FoldedGrid grid;
  SheetPatch& patch = *grid.sheet.patch;
  ConsoleCapture capture;
  ASSERT_TRUE(deformStep(patch, gridParams()));
  const CSheetMesh& mesh = *grid.sheet.mesh;
  // Kept as a copy, since the simulation works on the same mesh.
  std::vector<Vec3> solved;
  for (auto v : mesh.vertices()) solved.push_back(point(mesh, v.idx()));
  SheetParams params = gridParams();
  params.iter = 20;
  stepShapeMatching(patch, params);
  EXPECT_NE(capture.out().find("shape matching...\n"), std::string::npos);
  for (auto v : mesh.vertices()) EXPECT_LT((point(mesh, v.idx()) - solved[v.idx()]).norm(), 1e-5) << v.idx();
  // Positions may drift by up to 1e-5, but the velocities must be exactly zero once the run ends.
  for (const Vec3& velocity : patch.velocity) EXPECT_EQ(velocity, Vec3::Zero());
  EXPECT_NE(capture.out().find("average distort = "), std::string::npos);
}

// The post simulation follows a step when asked; directPhysics starts it from the base surface.
TEST(ShapeMatching, PostSimulationStartsFromTheSolveOrFromTheBase) {
  for (int direct : {0, 1}) {
    SCOPED_TRACE(direct);
    FoldedGrid grid;
    ConsoleCapture capture;
    SheetParams params = gridParams();
    params.PostSimulation = 1;
    params.iter = 3;
    params.stiffness = 0;  // nothing moves: the start shows through
    params.directPhysics = direct;
    ASSERT_TRUE(deformStep(*grid.sheet.patch, params));
    EXPECT_NE(capture.out().find("Post processing...\n"), std::string::npos);
    const CSheetMesh& mesh = *grid.sheet.mesh;
    // Corners 0 and 4 lie two units either side of the fold. With the fold line at height 0, a 90
    // degree fold lifts them by 2 in total if one side stays flat and by about 2.83 if both tilt
    // equally, well above the bound of 1.
    const double lifted = std::abs(point(mesh, 0).z()) + std::abs(point(mesh, 4).z());
    if (direct)
      EXPECT_EQ(lifted, 0.0);  // the flat base
    else
      EXPECT_GT(lifted, 1.0);  // the folded solve
  }
}

}  // namespace
}  // namespace corvane
