#include "sketching/fold_slider_drag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "fold/sheet_patch.h"
#include "meshing/fold_refresh.h"
#include "model/workbench.h"
#include "sketching/fold_selection.h"
#include "sketching/sketch_fixtures.h"
#include "support/folded_points.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::largestDistance;
using testing::toPixels;

constexpr double kSide = 4;

//  (0,4) +-----+-----+-----+ (4,4)
//        |     |     |     |   a 4 x 4 square with two vertical and two horizontal folds
//        +-----+-----+-----+   inside it, crossing four times; all four selected
//        |     |     |     |
//  (0,0) +-----+-----+-----+ (4,0)
struct CrossedSquare {
  CrossedSquare(double angleDegrees, double width, bool trueFoldAngle = false) {
    // Coarse, as the tests fold this design many times; bands are measured from 0.25 on.
    wb.scene->reso = trueFoldAngle ? 0.25 : 0.4;
    const Polyline outline{Vec2(0, 0), Vec2(kSide, 0), Vec2(kSide, kSide), Vec2(0, kSide)};
    built = createPatchFromStroke(toPixels(outline), testing::toDesignUnits, scene(), wb.sheetParams) > 0;
    wb.sheetParams.currentFoldAngle = angleDegrees * std::numbers::pi / 180;
    wb.sheetParams.currentFoldWidth = width;
    wb.sheetParams.multiSelect = 1;
    wb.sheetParams.trueFoldAngle = trueFoldAngle;
    for (double at : {1.3, 2.7}) {
      addFold({Vec2(at, 0.5), Vec2(at, 3.5)});
      addFold({Vec2(0.5, at), Vec2(3.5, at)});
    }
    built = built && selectAll() && scene().selectedFolds.size() == 4;
  }
  bool selectAll() {
    return selectFoldsInRect(scene(), toPixels(Vec2(-1, -1)), toPixels(Vec2(5, 5)), wb.sheetParams, view);
  }
  void addFold(const Polyline& stroke) {
    built = built && addFoldStroke(toPixels(stroke), scene(), false, wb.sheetParams, view);
  }
  Scene& scene() { return *wb.scene; }
  FoldSliderDrag slider(FoldSlider which) { return FoldSliderDrag(which, wb.sheetParams, scene(), view); }

  std::vector<Vec3> points() const { return testing::foldedPoints(*wb.scene->meshes[0]); }

  // The same design folded anew at the given fold angle and width: an exact refold with no history.
  static std::vector<Vec3> freshFold(double angleDegrees, double width, bool trueFoldAngle = false) {
    CrossedSquare fresh(angleDegrees, width, trueFoldAngle);
    EXPECT_TRUE(fresh.built);
    deformEveryPatch(fresh.scene(), fresh.wb.sheetParams);
    return fresh.points();
  }

  Workbench wb;
  SketchView view = testing::pixelView();
  bool built = true;
};

TEST(FoldSliderDrag, DragPositionsStayCloseToAnExactRefoldAndTheReleaseIsExact) {
  ConsoleCapture quiet;
  CrossedSquare design(40, 0.3);
  ASSERT_TRUE(design.built);
  FoldSliderDrag drag = design.slider(FoldSlider::Angle);
  ASSERT_TRUE(drag.release(40));
  const std::vector<Vec3> start = design.points();
  // Small steps as a drag sends them, then a jump the coalescing of a slow refold makes.
  for (double angle : {43.0, 46.0, 75.0}) {
    SCOPED_TRACE(angle);
    ASSERT_TRUE(drag.move(angle));
    const std::vector<Vec3> exact = CrossedSquare::freshFold(angle, 0.3);
    const double distance = largestDistance(design.points(), exact);
    EXPECT_LT(distance, 1e-3 * kSide);
    EXPECT_GT(largestDistance(exact, start), 100 * distance) << "the fold moved too little";
  }
  ASSERT_TRUE(drag.release(75));
  EXPECT_LT(largestDistance(design.points(), CrossedSquare::freshFold(75, 0.3)), 1e-9 * kSide);
}

TEST(FoldSliderDrag, AWidthDragRebuildsTheFoldInfluence) {
  ConsoleCapture quiet;
  CrossedSquare design(60, 0.2);
  ASSERT_TRUE(design.built);
  FoldSliderDrag drag = design.slider(FoldSlider::Width);
  ASSERT_TRUE(drag.release(0.2));
  ASSERT_TRUE(drag.move(0.6));
  EXPECT_LT(largestDistance(design.points(), CrossedSquare::freshFold(60, 0.6)), 1e-3 * kSide);
  ASSERT_TRUE(drag.release(0.6));
  EXPECT_LT(largestDistance(design.points(), CrossedSquare::freshFold(60, 0.6)), 1e-9 * kSide);
}

// With "true fold angle" a drag position folds the shape a fresh fold at that angle has: the
// crossing soft folds follow the slider on one branch, and the release lands on it too.
TEST(FoldSliderDrag, ADragOfCrossingSoftFoldsShowsTheFreshFold) {
  ConsoleCapture quiet;
  CrossedSquare design(40, 0.3, true);
  ASSERT_TRUE(design.built);
  FoldSliderDrag drag = design.slider(FoldSlider::Angle);
  ASSERT_TRUE(drag.release(40));
  for (double degrees : {42.0, 44.0, 46.0}) {
    ASSERT_TRUE(drag.move(degrees));
    EXPECT_LT(largestDistance(design.points(), CrossedSquare::freshFold(degrees, 0.3, true)), 1e-3 * kSide) << degrees;
  }
  ASSERT_TRUE(drag.release(46));
  EXPECT_LT(largestDistance(design.points(), CrossedSquare::freshFold(46, 0.3, true)), 1e-9 * kSide);
}

// A drag position rebuilds only the fold transforms its angle change touches: what it leaves, and
// what it builds again, are the numbers of a full rebuild at that angle. The drag goes on over
// several positions while the same design is released at each (a full rebuild), with and without
// "true fold angle": one fold of the four, then all four, then the one fold through a zero angle
// (a fold that turned nothing turns again) and past a radian, and all four further (the profile's
// quadrature along an edge needs other pieces there).
TEST(FoldSliderDrag, ADragRebuildsWhatTheAngleTouchesAsAFullRebuildWould) {
  ConsoleCapture quiet;
  for (bool trueFoldAngle : {false, true}) {
    SCOPED_TRACE(trueFoldAngle);
    CrossedSquare dragged(40, 0.3, trueFoldAngle), released(40, 0.3, trueFoldAngle);
    ASSERT_TRUE(dragged.built && released.built);
    FoldSliderDrag drag = dragged.slider(FoldSlider::Angle);
    FoldSliderDrag exact = released.slider(FoldSlider::Angle);
    ASSERT_TRUE(drag.release(40) && exact.release(40));
    const SheetPatch& patch = *dragged.scene().sheetPatches[0];
    const SheetPatch& rebuilt = *released.scene().sheetPatches[0];
    const std::pair<bool, double> moves[] = {{true, 52}, {false, 47}, {true, 0}, {true, 120}, {false, 150}};
    for (const auto& [oneFold, degrees] : moves) {
      SCOPED_TRACE(degrees);
      for (CrossedSquare* design : {&dragged, &released}) {
        if (oneFold) {
          design->scene().selectedFolds.clear();  // the fold at x = 1.3 alone
          ASSERT_TRUE(selectFoldsInRect(design->scene(), toPixels(Vec2(1.28, -1)), toPixels(Vec2(1.32, 5)),
                                        design->wb.sheetParams, design->view));
          ASSERT_EQ(design->scene().selectedFolds.size(), 1u);
        } else {
          ASSERT_TRUE(design->selectAll());
        }
      }
      ASSERT_TRUE(drag.move(degrees));
      ASSERT_TRUE(exact.release(degrees));
      ASSERT_EQ(patch.foldTargets.size(), rebuilt.foldTargets.size());
      ASSERT_EQ(patch.localEdgeVectors.size(), rebuilt.localEdgeVectors.size());
      double worst = 0;
      int turned = 0;
      for (size_t h = 0; h < patch.foldTargets.size(); ++h) {
        for (int slot = 0; slot < 4; ++slot)
          worst = std::max(worst, (patch.foldTargets[h].points[slot] - rebuilt.foldTargets[h].points[slot]).norm());
        worst = std::max(worst, (patch.localEdgeVectors[h] - rebuilt.localEdgeVectors[h]).norm());
        for (int k = 0; k < 9; ++k)
          worst = std::max(worst, std::abs(patch.relativeRotations[h][k] - rebuilt.relativeRotations[h][k]));
        if (std::abs(rebuilt.relativeRotations[h][0] - 1) > 1e-3) ++turned;
      }
      EXPECT_LT(worst, 1e-12) << (oneFold ? "one fold" : "four folds");
      EXPECT_GT(turned, 20) << "the folds turn too few edges to show anything";
    }
  }
}

// A drag position after the folds themselves changed must not start from the old system.
TEST(FoldSliderDrag, ADragAfterANewFoldSolvesTheNewSystem) {
  ConsoleCapture quiet;
  CrossedSquare design(50, 0.3);
  ASSERT_TRUE(design.built);
  FoldSliderDrag drag = design.slider(FoldSlider::Angle);
  ASSERT_TRUE(drag.release(50));
  design.addFold({Vec2(0.5, 3.8), Vec2(3.5, 3.8)});
  ASSERT_TRUE(design.built && design.selectAll());
  ASSERT_TRUE(drag.move(50));

  CrossedSquare fresh(50, 0.3);
  fresh.addFold({Vec2(0.5, 3.8), Vec2(3.5, 3.8)});
  ASSERT_TRUE(fresh.built);
  deformEveryPatch(fresh.scene(), fresh.wb.sheetParams);
  EXPECT_LT(largestDistance(design.points(), fresh.points()), 1e-3 * kSide);
}

}  // namespace
}  // namespace corvane
