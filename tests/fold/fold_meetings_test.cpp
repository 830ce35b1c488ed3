#include "fold/fold_meetings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fold/deformation.h"
#include "fold/fold_turning.h"
#include "grid_sheet.h"
#include "mesh/apply_base.h"
#include "numerics/angles.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using namespace testing;

GridSheet foldedGrid(const std::vector<std::vector<int>>& folds, const std::vector<double>& degrees) {
  std::vector<double> angles;
  for (double d : degrees) angles.push_back(d * kDegree);
  GridSheet sheet(9, 9, folds, angles);
  applyBase(*sheet.mesh);
  return sheet;
}

//   +---------+---------+
//   |         |1        |    a 9 x 9 grid of unit cells; fold 0 along row 4, fold 1 up column 4,
//   |         |         |    both sharp, crossing at vertex 40 = (4, 4)
//   +---------+---------+ 0
//   |         |         |
//   |         |         |
//   +---------+---------+
TEST(FoldMeetings, APlusOfTwoRightAnglesCannotClose) {
  ConsoleCapture capture;
  const std::vector<int> row = {36, 37, 38, 39, 40, 41, 42, 43, 44}, column = {4, 13, 22, 31, 40, 49, 58, 67, 76};
  GridSheet sheet = foldedGrid({row, column}, {90, 90});
  ASSERT_EQ(sheet.mesh->vertexFoldId(sheet.mesh->vertex_handle(40)), -2);
  deformPatch(*sheet.patch, gridParams(), true);
  const std::vector<FoldMeeting>& meetings = sheet.patch->foldMeetings;
  ASSERT_EQ(meetings.size(), 1u);
  const FoldMeeting& m = meetings[0];
  EXPECT_FALSE(m.closedFold);
  EXPECT_EQ(m.vertex, 40);
  EXPECT_EQ(m.point, Vec2(4, 4));
  EXPECT_EQ(m.folds, (std::vector<int>{0, 1}));
  // The turnings composed round the crossing: R_x(90°) R_y(90°) R_x(-90°) R_y(-90°), a turn of 120°.
  EXPECT_NEAR(m.closureError / kDegree, 120, 1e-6);
  for (int fold : {0, 1}) {
    SCOPED_TRACE(fold);
    FoldTurning turning;
    ASSERT_TRUE(measureFoldTurning(*sheet.patch, fold, turning));
    EXPECT_GT(turning.places, turning.farPlaces) << "places next to the crossing are not clear of the other fold";
    EXPECT_GT(std::abs(turning.farMedian - 90 * kDegree), kTurningWarning);
  }
}

// A crossing where at most one fold turns closes, whichever it is.
TEST(FoldMeetings, CrossingsOfOneTurningFoldClose) {
  const std::vector<int> row = {36, 37, 38, 39, 40, 41, 42, 43, 44}, column = {4, 13, 22, 31, 40, 49, 58, 67, 76};
  const double cases[][2] = {{0, 0}, {120, 0}, {0, -60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c[0] << " and " << c[1] << " degrees");
    ConsoleCapture capture;
    GridSheet sheet = foldedGrid({row, column}, {c[0], c[1]});
    deformPatch(*sheet.patch, gridParams(), true);
    ASSERT_EQ(sheet.patch->foldMeetings.size(), 1u);
    EXPECT_LT(sheet.patch->foldMeetings[0].closureError, 1e-9);
  }
}

// A closed square fold asks each side to turn about its own direction: opposite sides disagree by
// twice the angle, the largest disagreement there is for angles up to 90°.
//
//   +-----------------+
//   |    +-------+    |   the fold runs round the square (2, 2) - (6, 6) of a 9 x 9 grid
//   |    |       |    |
//   |    +-------+    |
//   +-----------------+
TEST(FoldMeetings, AClosedFoldIsAMeetingOfItsOwnDirections) {
  std::vector<int> loop;
  for (int c = 2; c < 6; ++c) loop.push_back(2 * 9 + c);
  for (int r = 2; r < 6; ++r) loop.push_back(r * 9 + 6);
  for (int c = 6; c > 2; --c) loop.push_back(6 * 9 + c);
  for (int r = 6; r > 2; --r) loop.push_back(r * 9 + 2);
  loop.push_back(loop.front());
  for (double degrees : {0.0, 30.0, -75.0}) {
    SCOPED_TRACE(degrees);
    ConsoleCapture capture;
    GridSheet sheet = foldedGrid({loop}, {degrees});
    deformPatch(*sheet.patch, gridParams(), true);
    ASSERT_EQ(sheet.patch->foldMeetings.size(), 1u);
    const FoldMeeting& m = sheet.patch->foldMeetings[0];
    EXPECT_TRUE(m.closedFold);
    EXPECT_EQ(m.folds, std::vector<int>{0});
    EXPECT_EQ(sheet.mesh->vertexFoldId(sheet.mesh->vertex_handle(m.vertex)), 0);
    EXPECT_EQ(m.point, sheet.mesh->uv(sheet.mesh->vertex_handle(m.vertex)));
    EXPECT_NEAR(m.closureError, 2 * std::abs(degrees) * kDegree, 1e-9);
  }
}

// An open fold from border to border meets nothing.
TEST(FoldMeetings, AStraightFoldMeetsNothing) {
  ConsoleCapture capture;
  GridSheet sheet = foldedGrid({{4, 13, 22, 31, 40, 49, 58, 67, 76}}, {90});
  deformPatch(*sheet.patch, gridParams(), true);
  EXPECT_TRUE(sheet.patch->foldMeetings.empty());
}

// A rigidly foldable degree-4 vertex closes: the turnings of its four sharp folds compose to the
// identity round it.
TEST(FoldMeetings, ARigidlyFoldableDegreeFourVertexCloses) {
  ConsoleCapture capture;
  FoldedPanel hexagon(latticeHexagon(6, {0, 1, 3, 5}), 1.0, rigidDegreeFourDegrees(), 0);
  ASSERT_TRUE(deformPatch(*hexagon.patch, gridParams(), true)) << capture.all();
  ASSERT_EQ(hexagon.patch->foldMeetings.size(), 1u);
  const FoldMeeting& m = hexagon.patch->foldMeetings[0];
  EXPECT_FALSE(m.closedFold);
  EXPECT_EQ(m.folds, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_LT(m.point.norm(), 1e-12);
  EXPECT_LT(m.closureError, 1e-9);
}

}  // namespace
}  // namespace corvane
