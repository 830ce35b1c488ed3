#include "fold/rep_vec_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fold/grid_sheet.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::GridSheet;

//  6---7---8
//  | / H / |
//  3===4===5   fold 0 along 3-4-5, fold 1 along 1-4-7: vertex 4 is a crossing
//  | / H / |
//  0---1---2
TEST(RepVecField, CornerBlendsTheFoldsAndTheCrossingInTheDoubledRepresentation) {
  ConsoleCapture capture;
  GridSheet sheet(3, 3, {{3, 4, 5}, {1, 4, 7}});
  SheetPatch& patch = *sheet.patch;
  sheet.mesh->reso = 1;  // c = 1 / (10 reso)^2 = 0.01
  patch.foldWidth.assign(9, 0.5);
  repVecField(patch);
  EXPECT_EQ(patch.foldVertices, (std::vector<int>{1, 3, 4, 5, 7}));
  // Fold vertices: tangent (1, 0) doubles to angle 0, (0, 1) to pi.
  EXPECT_NEAR(patch.foldDir[3].x(), 1, 1e-12);
  EXPECT_NEAR(patch.foldDir[1].x(), -1, 1e-12);
  EXPECT_NEAR(patch.foldDir[1].y(), 0, 1e-12);
  EXPECT_EQ(patch.foldDir[4], Vec2::Zero()) << "the crossing keeps its direction";
  // Corner 0 sees doubled angles 0 (from 3 and 5) and pi (from 1 and 7) with mirrored weights and
  // the crossing's pi / 2 (half way between neighbours 3 and 1, widths equal): the mean is pi / 2.
  // Its length is the mean strength: the crossing offers weight 2 exp(-0.02) with strength 0.5.
  const double near = std::exp(-0.01), far = std::exp(-0.05), crossing = 2 * std::exp(-0.02);
  const double W = 2 * near + 2 * far + crossing * 0.5, S = 2 * near + 2 * far + crossing;
  EXPECT_NEAR(patch.foldDir[0].x(), 0, 1e-12);
  EXPECT_NEAR(patch.foldDir[0].y(), W / S, 1e-12);

  halveRepresentationAngles(patch);
  EXPECT_NEAR(patch.foldDir[0].x(), std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(patch.foldDir[0].y(), std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(patch.foldDir[1].x(), 0, 1e-12);
  EXPECT_NEAR(patch.foldDir[1].y(), 1, 1e-12);
  EXPECT_EQ(patch.foldDir[4], Vec2::Zero());
  for (int v : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_NEAR(patch.foldDir[v].norm(), 1, 1e-12) << v;
}

TEST(RepVecField, FarVerticesGetNoNanDirection) {
  ConsoleCapture capture;
  //  3---4---5
  //  | / | / |
  //  0===1---2   a fold from 0 to 1; vertex 2 is so far that every weight underflows to 0
  GridSheet sheet(3, 2, {{0, 1}});
  SheetPatch& patch = *sheet.patch;
  sheet.mesh->reso = 1e-3;
  repVecField(patch);
  EXPECT_EQ(patch.foldDir[2], Vec2::Zero());
  halveRepresentationAngles(patch);
  for (const Vec2& dir : patch.foldDir) EXPECT_TRUE(dir.allFinite());
}

}  // namespace
}  // namespace corvane
