#include "fold/fold_meet_angles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "fold/fold_turning.h"
#include "fold/sheet_patch.h"
#include "meshing/fold_refresh.h"
#include "model/workbench.h"
#include "numerics/angles.h"
#include "numerics/console.h"
#include "sketching/fold_selection.h"
#include "sketching/fold_slider_drag.h"
#include "sketching/sketch_fixtures.h"
#include "support/folded_points.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::largestDistance;
using testing::toPixels;

constexpr double kMeetSide = 4;

// A 4 x 4 panel drawn as a designer draws it, meshed at 0.25 (coarse, as the tests fold it many
// times; bands are measured from 0.25 on), with soft folds of one width.
struct SoftPanel {
  SoftPanel(double width, bool meet) {
    wb.scene->reso = 0.25;
    const Polyline outline{Vec2(0, 0), Vec2(kMeetSide, 0), Vec2(kMeetSide, kMeetSide), Vec2(0, kMeetSide)};
    built = createPatchFromStroke(toPixels(outline), testing::toDesignUnits, scene(), wb.sheetParams) > 0;
    wb.sheetParams.meetFoldAngles = meet;
    wb.sheetParams.currentFoldWidth = width;
  }
  void addFold(double degrees, const Polyline& stroke) {
    wb.sheetParams.currentFoldAngle = degrees * kDegree;
    built = built && addFoldStroke(toPixels(stroke), scene(), false, wb.sheetParams, view);
  }
  Scene& scene() { return *wb.scene; }
  SheetPatch& patch() { return *wb.scene->sheetPatches[0]; }
  std::vector<Vec3> points() const { return testing::foldedPoints(*wb.scene->meshes[0]); }

  Workbench wb;
  SketchView view = testing::pixelView();
  bool built = true;
};

//  (0,4) +-----+-----+ (4,4)
//        |     0     |   fold 0 up x = 2, fold 1 across y = 2, edge to edge, crossing at the
//        +-----+-----+ 1 centre; fold 0 selected for the angle slider
//        |     |     |
//  (0,0) +-----+-----+ (4,0)
struct MeetingFolds : SoftPanel {
  MeetingFolds(double degrees0, double degrees1, double width, bool meet) : SoftPanel(width, meet) {
    addFold(degrees0, {Vec2(2, 0), Vec2(2, kMeetSide)});
    addFold(degrees1, {Vec2(0, 2), Vec2(kMeetSide, 2)});
    built = built &&
            selectFoldsInRect(scene(), toPixels(Vec2(1.9, 2.5)), toPixels(Vec2(2.1, 3.9)), wb.sheetParams, view) &&
            scene().selectedFolds == std::vector<int>{0};
  }

  // Each fold's far-field turning, radians; NaN where it was not measured.
  std::vector<double> turnings() {
    std::vector<double> out;
    for (int k = 0; k < static_cast<int>(patch().foldAngles.size()); ++k) {
      FoldTurning turning;
      out.push_back(measureFoldTurning(patch(), k, turning) ? turning.farMedian : NAN);
    }
    return out;
  }

  // The same design folded anew: an exact refold from scales 1.
  static std::vector<Vec3> freshFold(double degrees0, double degrees1, double width, bool meet) {
    MeetingFolds fresh(degrees0, degrees1, width, meet);
    EXPECT_TRUE(fresh.built);
    return fresh.points();
  }
};

// Every fold turns its own way within `tolerance` (degrees) of its angle.
void expectTurnsByItsAngle(MeetingFolds& design, double tolerance) {
  const std::vector<double> turnings = design.turnings();
  for (size_t k = 0; k < turnings.size(); ++k) {
    const double angle = design.patch().foldAngles[k];
    EXPECT_NEAR(turnings[k] / kDegree, angle / kDegree, tolerance) << "fold " << k;
    EXPECT_GT(turnings[k] * angle, 0) << "fold " << k << " flipped";
  }
}

// Crossing soft folds fall short of their angles far from the crossing unless the switch is on.
// With it, fold 0 dragged through 80..100 degrees turns by its angle at every step, and so does
// fold 1, which the drag does not touch; each step lands where a fresh fold at that angle does,
// and no step jumps.
TEST(MeetFoldAngles, ADragOfCrossingSoftFoldsKeepsEveryFoldAtItsAngle) {
  ConsoleCapture capture;
  {
    MeetingFolds linear(80, 20, 0.3, false);
    ASSERT_TRUE(linear.built);
    EXPECT_TRUE(linear.patch().meetScales.empty());
    EXPECT_LT(linear.turnings()[0], 79 * kDegree) << "the crossing no longer holds fold 0 back: the case shows nothing";
  }
  MeetingFolds design(80, 20, 0.3, true);
  ASSERT_TRUE(design.built);
  expectTurnsByItsAngle(design, 1.0);
  FoldSliderDrag drag(FoldSlider::Angle, design.wb.sheetParams, design.scene(), design.view);
  std::vector<Vec3> last = design.points();
  for (int degrees = 81; degrees <= 100; ++degrees) {
    SCOPED_TRACE(::testing::Message() << degrees << " degrees");
    ASSERT_TRUE(degrees < 100 ? drag.move(degrees) : drag.release(degrees));
    expectTurnsByItsAngle(design, 1.0);
    // A degree turns the sheet's far half, 2 units from the fold, by 0.035.
    EXPECT_LT(largestDistance(design.points(), last), 0.1) << "the sheet jumped";
    last = design.points();
    if (degrees % 10 == 0) {
      EXPECT_LT(largestDistance(design.points(), MeetingFolds::freshFold(degrees, 20, 0.3, true)), 1e-3 * kMeetSide);
    }
  }
  EXPECT_EQ(capture.err(), "");
}

// Drawn folds meet where they cross, also through a chain of crossings; a fold that crosses none
// is in no group and keeps scale 1, as does a fold of angle 0.
TEST(MeetFoldAngles, FoldsOutsideAGroupOrOfAngleZeroKeepScaleOne) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, Polyline>> folds;  // degrees and stroke
    std::vector<std::vector<int>> groups;
  };
  const Case cases[] = {
      {"a crossing pair, a fold of angle 0 across it, a lone fold",
       {{60, {Vec2(2, 0), Vec2(2, 4)}},
        {60, {Vec2(0, 2), Vec2(4, 2)}},
        {0, {Vec2(0, 1), Vec2(4, 1)}},
        {60, {Vec2(3.5, 2.5), Vec2(3.5, 3.8)}}},
       {{0, 1, 2}}},
      {"a chain through two crossings",
       {{60, {Vec2(1, 0), Vec2(1, 4)}}, {60, {Vec2(0, 2), Vec2(4, 2)}}, {60, {Vec2(3, 0), Vec2(3, 4)}}},
       {{0, 1, 2}}},
      {"parallel folds", {{60, {Vec2(1, 0), Vec2(1, 4)}}, {60, {Vec2(3, 0), Vec2(3, 4)}}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture capture;
    // Drawn with the switch off, then folded once with it on.
    SoftPanel panel(0.3, false);
    for (const auto& [degrees, stroke] : c.folds) panel.addFold(degrees, stroke);
    ASSERT_TRUE(panel.built);
    panel.wb.sheetParams.meetFoldAngles = 1;
    ASSERT_TRUE(deformEveryPatch(panel.scene(), panel.wb.sheetParams));
    const SheetPatch& patch = panel.patch();
    const int folds = static_cast<int>(c.folds.size());
    EXPECT_EQ(meetingFoldGroups(*patch.mesh, folds), c.groups);
    ASSERT_EQ(patch.meetScales.size(), c.folds.size());
    for (int k = 0; k < folds; ++k) {
      const bool grouped = std::any_of(c.groups.begin(), c.groups.end(), [k](const std::vector<int>& g) {
        return std::find(g.begin(), g.end(), k) != g.end();
      });
      if (!grouped || c.folds[k].first == 0) EXPECT_EQ(patch.meetScales[k], 1.0) << "fold " << k;
    }
  }
}

// With the switch off again the scales are dropped: the sheet is the linear fold once more.
TEST(MeetFoldAngles, SwitchingOffFoldsLinearlyAgain) {
  ConsoleCapture capture;
  MeetingFolds design(80, 20, 0.3, true);
  ASSERT_TRUE(design.built);
  ASSERT_EQ(design.patch().meetScales.size(), 2u);
  EXPECT_GT(std::abs(design.patch().meetScales[0] - 1), 1e-3) << "nothing was scaled: the case shows nothing";
  design.wb.sheetParams.meetFoldAngles = 0;
  ASSERT_TRUE(deformEveryPatch(design.scene(), design.wb.sheetParams));
  EXPECT_TRUE(design.patch().meetScales.empty());
  EXPECT_LT(largestDistance(design.points(), MeetingFolds::freshFold(80, 20, 0.3, false)), 1e-9 * kMeetSide);
}

// Sharp folds crossing in a "+", both at 90 degrees: no scales make the flat quarters turn by both
// angles, so the folds keep the linear result and the console says how far each turns; neither flips.
TEST(MeetFoldAngles, AGroupThatCannotSettleKeepsTheLinearResultAndSaysSo) {
  ConsoleCapture capture;
  const std::vector<Vec3> linear = MeetingFolds::freshFold(90, 90, 0, false);
  capture.clear();
  MeetingFolds design(90, 90, 0, true);
  ASSERT_TRUE(design.built);
  EXPECT_EQ(design.patch().meetScales, (std::vector<double>{1, 1}));
  EXPECT_LT(largestDistance(design.points(), linear), 1e-9 * kMeetSide);
  const std::vector<double> turnings = design.turnings();
  for (size_t k = 0; k < turnings.size(); ++k) EXPECT_GT(turnings[k], 0) << "fold " << k << " flipped";
  const std::string message = formatString(
      "folds 0 and 1 cannot reach their angles where they meet: fold 0 turns %.1f degrees, fold 1 turns %.1f degrees\n",
      turnings[0] / kDegree, turnings[1] / kDegree);
  EXPECT_NE(capture.err().find(message), std::string::npos) << capture.err();
}

}  // namespace
}  // namespace corvane
