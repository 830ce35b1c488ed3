/*
 * Picks folds with a rectangle, reads and edits the picked ones, and checks the arithmetic that
 * turns slider positions into angles and widths. The scene's list of selected fold ids links these
 * steps: a rectangle writes it, and the getter and setters work from it. Each edit must reach the
 * stroke in the scene, the sheet patch and the mesh alike. The last test follows an edit one step
 * further, into the defaults that the next drawn fold takes.
 */
#include "sketching/fold_selection.h"

#include <gtest/gtest.h>

#include <numbers>

#include "model/workbench.h"
#include "numerics/angles.h"
#include "sketching/fold_sketch.h"
#include "sketching/fold_sliders.h"
#include "sketching/sketch_fixtures.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::toPixels;
using testing::ViewLog;

//  (0,2) +---------------------------+ (4,2)
//        |    ==== fold 1 ====       |  y = 1.5, angle -0.4, width 0.7
//        |    ==== fold 0 ====       |  y = 0.5, angle 0.3, width 0.2
//  (0,0) +---------------------------+ (4,0)
class FoldSelection : public testing::RectanglePatchTest {
 protected:
  // The base set-up comes first because the folds are drawn on its patch. The clearing comes last,
  // so that nothing the drawing left in the selections, the view log or the console is counted in
  // a test.
  void SetUp() override {
    RectanglePatchTest::SetUp();
    ASSERT_TRUE(drawFold(0.5, 0.3, 0.2));
    ASSERT_TRUE(drawFold(1.5, -0.4, 0.7));
    scene().selectedFolds.clear();
    scene().sheetPatches[0]->selectedFolds.clear();
    log = ViewLog{};
    capture.clear();
  }
  bool select(const Vec2& corner, const Vec2& opposite) {
    return selectFoldsInRect(scene(), toPixels(corner), toPixels(opposite), wb.sheetParams, view);
  }
  // Independent answer for a rectangle without multi select: the fold of the first vertex inside.
  int firstFoldInside(const Vec2& low, const Vec2& high) {
    const CSheetMesh& mesh = *scene().meshes[0];
    for (auto v : mesh.vertices()) {
      const Vec2 p = mesh.uv(v);
      // Strict comparisons leave out a vertex on the rectangle's edge, and a negative fold id
      // marks a vertex on no fold. The answer depends on the mesh's vertex order, not on the
      // lowest fold id.
      if (p.x() > low.x() && p.x() < high.x() && p.y() > low.y() && p.y() < high.y() && mesh.vertexFoldId(v) >= 0)
        return mesh.vertexFoldId(v);
    }
    return -1;
  }
};

struct RectCase {
  const char* name;
  bool multi;
  std::vector<int> before;
  Vec2 corner, opposite;     // design units
  std::vector<int> after;    // empty: see `firstInside`
  bool firstInside = false;  // the fold of the first vertex inside, computed independently
};

TEST_F(FoldSelection, RectangleSelection) {
  // In multi select the old ids stay in front and new ones are appended, so {1} plus fold 0 gives
  // {1, 0}. A rectangle that adds nothing empties the selection, even when it covers a fold
  // already selected. In the stale case {5, 1, 1} loses 5, which names no fold, and the second 1,
  // before 0 is appended.
  const RectCase cases[] = {
      {"fold 0 only", false, {1}, Vec2(0.5, 0.3), Vec2(3.5, 0.7), {0}},
      {"corners given the other way round", false, {}, Vec2(3.5, 1.7), Vec2(0.5, 1.3), {1}},
      {"both, single select", false, {}, Vec2(0.5, 0.3), Vec2(3.5, 1.7), {}, true},
      {"both, multi select", true, {}, Vec2(0.5, 0.3), Vec2(3.5, 1.7), {0, 1}},
      {"multi select adds", true, {1}, Vec2(0.5, 0.3), Vec2(3.5, 0.7), {1, 0}},
      {"multi select, nothing new", true, {1}, Vec2(0.5, 1.3), Vec2(3.5, 1.7), {}},
      {"touching nothing, multi select", true, {1}, Vec2(0.5, 0.8), Vec2(3.5, 1.2), {}},
      {"touching nothing", false, {0}, Vec2(0.5, 0.8), Vec2(3.5, 1.2), {}},
      {"stale ids dropped", true, {5, 1, 1}, Vec2(0.5, 0.3), Vec2(3.5, 0.7), {1, 0}},
      // The fold's end vertex lies exactly on the rectangle's edge: not strictly inside.
      {"end vertex on the edge", false, {}, Vec2(3, 0.3), Vec2(3.5, 0.7), {}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    wb.sheetParams.multiSelect = c.multi;
    // Only the scene's list is set here. The sheet's copy still holds the previous case's result,
    // so the comparison below also shows that it is overwritten.
    scene().selectedFolds = c.before;
    log.sliders.clear();
    std::vector<int> expected = c.after;
    // The corners may come in either order, while firstFoldInside needs the low one first.
    if (c.firstInside) expected = {firstFoldInside(c.corner.cwiseMin(c.opposite), c.corner.cwiseMax(c.opposite))};
    EXPECT_EQ(select(c.corner, c.opposite), !expected.empty());
    EXPECT_EQ(scene().selectedFolds, expected);
    EXPECT_EQ(scene().sheetPatches[0]->selectedFolds, expected);
    // One call reports to the sliders exactly once, also when it selects nothing and hides them.
    ASSERT_EQ(log.sliders.size(), 1u);
    const auto [shown, angle, width] = log.sliders[0];
    EXPECT_EQ(shown, !expected.empty());
    if (shown) {
      // The sliders show the first fold in selection order: for {1, 0} that is fold 1, with angle
      // -0.4 and width 0.7.
      EXPECT_EQ(angle, scene().folds[0][expected[0]].angle);
      EXPECT_EQ(width, scene().folds[0][expected[0]].width);
    }
  }
  // Selecting nothing is an ordinary result and prints no message.
  EXPECT_EQ(capture.err(), "");
}

TEST_F(FoldSelection, GetReturnsTheFirstSelectedFold) {
  // The 9s are markers: a failed call must leave both outputs as they were.
  double angle = 9, width = 9;
  EXPECT_FALSE(getSelectedFoldParams(scene(), angle, width));
  scene().selectedFolds = {4};  // stale
  EXPECT_FALSE(getSelectedFoldParams(scene(), angle, width));
  EXPECT_EQ(capture.err(), "no patch or fold selected\nno patch or fold selected\n");
  EXPECT_EQ(angle, 9);
  EXPECT_EQ(width, 9);
  // The stale 4 is skipped and the next id wins, so fold 1 is read although 0 is the lower id.
  scene().selectedFolds = {4, 1, 0};
  EXPECT_TRUE(getSelectedFoldParams(scene(), angle, width));
  EXPECT_EQ(angle, -0.4);
  EXPECT_EQ(width, 0.7);
}

// What each setter leaves on the strokes and on the sheet patch.
TEST_F(FoldSelection, SettersChangeTheSelectedFoldsAndTheirSheet) {
  struct Case {
    const char* name;
    int setter;  // 0 params, 1 angle, 2 width
    double angle, width;
    bool texture;
  };
  const Case cases[] = {
      {"params", 0, 90, 0.25, false},
      {"angle", 1, -45, 0, true},
      {"width", 2, 0, 0.6, true},
  };
  wb.renderOptions.showStroke3d = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These are copies, since the setters change the strokes in place. The cases build on each
    // other: the width case starts from the -45 degrees that the angle case left.
    const FoldStroke before0 = scene().folds[0][0], before1 = scene().folds[0][1];
    scene().selectedFolds = {1};
    log.textureRenders = 0;
    bool changed = false;
    if (c.setter == 0) changed = setSelectedFoldParams(wb.sheetParams, c.angle, c.width, scene());
    if (c.setter == 1) changed = setSelectedFoldAngle(wb.sheetParams, c.angle, scene(), view);
    if (c.setter == 2) changed = setSelectedFoldWidth(wb.sheetParams, c.width, scene(), view);
    ASSERT_TRUE(changed);
    const FoldStroke& fold = scene().folds[0][1];
    // Setters take degrees and strokes keep radians, so -45 is stored as -pi / 4. The width setter
    // must leave the angle alone.
    EXPECT_DOUBLE_EQ(fold.angle, c.setter == 2 ? before1.angle : c.angle * kPi / 180);
    EXPECT_EQ(fold.width, c.setter == 1 ? before1.width : c.width);
    EXPECT_EQ(scene().folds[0][0].angle, before0.angle);
    EXPECT_EQ(scene().folds[0][0].width, before0.width);
    const SheetPatch& sheet = *scene().sheetPatches[0];
    EXPECT_EQ(sheet.foldAngles[1], fold.angle);
    EXPECT_EQ(sheet.foldAngles[0], before0.angle);
    EXPECT_EQ(scene().meshes[0]->foldWidthFactors[1], fold.width);
    // The two setters that are given the view render the texture once; setSelectedFoldParams gets
    // no view and renders none.
    EXPECT_EQ(log.textureRenders, c.texture ? 1 : 0);
  }
  EXPECT_EQ(capture.err(), "");
}

// The sheet patch's copy of the selection can be missing (a rebuilt sheet starts without one):
// the setters hand the scene's selection over before they change the sheet.
TEST_F(FoldSelection, SettersReachTheSheetEvenWhenItsSelectionCopyIsMissing) {
  scene().selectedFolds = {0};
  ASSERT_TRUE(scene().sheetPatches[0]->selectedFolds.empty());
  ASSERT_TRUE(setSelectedFoldAngle(wb.sheetParams, 60, scene(), view));
  EXPECT_EQ(scene().sheetPatches[0]->selectedFolds, std::vector<int>{0});
  EXPECT_DOUBLE_EQ(scene().sheetPatches[0]->foldAngles[0], kPi / 3);
}

TEST_F(FoldSelection, SettersReportWhatIsMissing) {
  EXPECT_FALSE(setSelectedFoldParams(wb.sheetParams, 10, 0.5, scene()));
  EXPECT_FALSE(setSelectedFoldAngle(wb.sheetParams, 10, scene(), view));
  // Only folds 0 and 1 exist, so a selection of just a stale id is reported like an empty one.
  scene().selectedFolds = {2};
  EXPECT_FALSE(setSelectedFoldWidth(wb.sheetParams, 0.5, scene(), view));
  EXPECT_EQ(capture.err(), "no sketch selected\nno sketch selected\nno sketch selected\n");
  EXPECT_EQ(scene().folds[0][0].width, 0.2);

  capture.clear();
  Workbench empty;
  // With an id selected, the messages can only come from the missing patch.
  empty.scene->selectedFolds = {0};
  double angle = 0, width = 0;
  EXPECT_FALSE(selectFoldsInRect(*empty.scene, Vec2(0, 0), Vec2(9, 9), empty.sheetParams, view));
  EXPECT_FALSE(setSelectedFoldParams(empty.sheetParams, 10, 0.5, *empty.scene));
  EXPECT_FALSE(setSelectedFoldAngle(empty.sheetParams, 10, *empty.scene, view));
  EXPECT_FALSE(setSelectedFoldWidth(empty.sheetParams, 0.5, *empty.scene, view));
  EXPECT_FALSE(getSelectedFoldParams(*empty.scene, angle, width));
  EXPECT_EQ(capture.err(),
            "no patch selected\nno patch selected\nno patch selected\nno patch selected\nno patch or fold selected\n");
}

TEST(FoldSliders, PositionsAndValues) {
  struct AngleCase {
    int position;
    double maxBendAng, degrees;
  };
  // Position 180 is the middle and stands for 0 degrees; the ends are minus and plus the maximum.
  // For 270 with a maximum of 90: (270 - 180) / 180 * 90 = 45.
  for (const AngleCase& c : {AngleCase{0, 180, -180}, {180, 180, 0}, {360, 180, 180}, {270, 90, 45}, {90, 120, -60}}) {
    SCOPED_TRACE(c.position);
    EXPECT_DOUBLE_EQ(sliderAngleDegrees(c.position, c.maxBendAng), c.degrees);
    // The way back may be off by one position, because positions are whole numbers.
    EXPECT_NEAR(angleSliderPosition(c.degrees * kPi / 180, c.maxBendAng), c.position, 1);
  }
  struct WidthCase {
    int position;
    double maxBendWidth, width;
  };
  // Widths start at 0, without a negative half: 75 of 100 with a maximum of 2 gives 1.5.
  for (const WidthCase& c : {WidthCase{100, 1, 1}, {0, 1, 0}, {75, 2, 1.5}, {50, 1, 0.5}}) {
    SCOPED_TRACE(c.position);
    EXPECT_DOUBLE_EQ(sliderWidth(c.position, c.maxBendWidth), c.width);
    EXPECT_NEAR(widthSliderPosition(c.width, c.maxBendWidth), c.position, 1);
  }
  // Values beyond the range stop at the ends of the slider. A maximum of 0 gives the middle
  // position, where dividing by it would have no meaning.
  EXPECT_EQ(angleSliderPosition(2 * kPi, 180), 360);
  EXPECT_EQ(angleSliderPosition(-2 * kPi, 180), 0);
  EXPECT_EQ(angleSliderPosition(0, 0), 180);
  EXPECT_EQ(widthSliderPosition(3, 1), 100);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

using testing::RectanglePatchTest;

// A stroke folds at once: the first fold is a right angle 0.1 wide, and every later one takes the
// angle and width of the fold edited last.
TEST_F(RectanglePatchTest, ANewFoldTakesTheAngleAndWidthOfTheFoldEditedLast) {
  const SheetParams fresh;
  EXPECT_DOUBLE_EQ(fresh.currentFoldAngle, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(fresh.currentFoldWidth, 0.1);
  // Starts from the default parameters, whatever the fixture has set.
  wb.sheetParams = fresh;
  ASSERT_TRUE(addFoldStroke(toPixels(Polyline{Vec2(1, 0.5), Vec2(3, 0.5)}), scene(), false, wb.sheetParams, view));
  EXPECT_DOUBLE_EQ(scene().folds[0][0].angle, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(scene().folds[0][0].width, 0.1);

  // No rectangle is needed first: the stroke just drawn is already selected.
  ASSERT_TRUE(setSelectedFoldAngle(wb.sheetParams, -40, scene(), view));
  ASSERT_TRUE(setSelectedFoldWidth(wb.sheetParams, 0.35, scene(), view));
  ASSERT_TRUE(addFoldStroke(toPixels(Polyline{Vec2(1, 1.5), Vec2(3, 1.5)}), scene(), false, wb.sheetParams, view));
  ASSERT_EQ(scene().folds[0].size(), 2u);
  EXPECT_NEAR(scene().folds[0][1].angle, -40 * std::numbers::pi / 180, 1e-12);
  EXPECT_DOUBLE_EQ(scene().folds[0][1].width, 0.35);

  // The setter that takes both values updates the defaults for the next fold as well, with the
  // angle in radians.
  ASSERT_TRUE(setSelectedFoldParams(wb.sheetParams, 120, 0.2, scene()));
  EXPECT_NEAR(wb.sheetParams.currentFoldAngle, 120 * std::numbers::pi / 180, 1e-12);
  EXPECT_DOUBLE_EQ(wb.sheetParams.currentFoldWidth, 0.2);
}

}  // namespace
}  // namespace corvane
