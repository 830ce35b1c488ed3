// The pattern half's marks where folds cannot reach their angles together.

#include <gtest/gtest.h>

#include <numbers>

#include "fold/fold_meetings.h"
#include "fold/sheet_patch.h"
#include "model/workbench.h"
#include "sketching/fold_sketch.h"
#include "sketching/sketch_fixtures.h"
#include "view/flat_sheet.h"
#include "view/headless_view.h"
#include "view/recording_canvas.h"
#include "view/render_parts.h"
#include "view/scene_render.h"

namespace corvane {
namespace {

using testing::flatGridSheet;
using testing::RectanglePatchTest;

// The angle is given in degrees and stored in radians. A closed fold names a single fold, id 2,
// while a crossing names the two folds 0 and 1, so both shapes of the `folds` list reach the
// drawing code.
FoldMeeting meetingAt(const Vec2& point, double closureDegrees, bool closedFold) {
  FoldMeeting m;
  m.point = point;
  m.folds = closedFold ? std::vector<int>{2} : std::vector<int>{0, 1};
  m.closureError = closureDegrees * kDegree;
  m.closedFold = closedFold;
  return m;
}

// Only the meetings above the threshold are marked, crossings and closed folds alike: a red point
// and a red ring of twice the mesh's reso about each.
TEST(FoldMeetingMarks, MarkInRedOnlyWhereTheFoldsCannotClose) {
  testing::FlatSheet sheet = flatGridSheet(2, 2);
  // Sets the ring size checked below: twice 0.25 gives a radius of 0.5.
  sheet.mesh->reso = 0.25;
  SheetPatch patch(sheet.mesh.get());
  // 120 and 60 degrees lie above the threshold and 0.4 below it, so the first and third meetings
  // are marked, in that order, and the middle one is dropped.
  patch.foldMeetings = {meetingAt(Vec2(1, 1), 120, false), meetingAt(Vec2(0, 0), 0.4, false),
                        meetingAt(Vec2(2, 1), 60, true)};
  RecordingCanvas canvas;
  drawFoldMeetings(canvas, patch);

  const auto points = canvas.pass("fold meeting");
  // All points share one batch, whereas each ring needs its own: a line loop closes on itself, so
  // two rings in one batch would be joined together.
  ASSERT_EQ(points.size(), 1u);
  const Batch& marks = points[0]->batch;
  EXPECT_EQ(marks.primitive, Primitive::Points);
  EXPECT_TRUE(marks.colour.isApprox(Colour(1, 0, 0, 1)));
  EXPECT_EQ(marks.style.pointSize, 12);
  EXPECT_FALSE(marks.style.depthTest);
  ASSERT_EQ(marks.positions.size(), 2u);
  // The marks are lifted to z = 0.03, off the plane of the pattern.
  const Eigen::Vector3f centres[] = {{1, 1, 0.03f}, {2, 1, 0.03f}};
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(marks.positions[k].isApprox(centres[k])) << k;

  const auto rings = canvas.pass("fold meeting ring");
  ASSERT_EQ(rings.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const Batch& ring = rings[k]->batch;
    EXPECT_EQ(ring.primitive, Primitive::LineLoop);
    EXPECT_TRUE(ring.colour.isApprox(Colour(1, 0, 0, 1)));
    ASSERT_EQ(ring.positions.size(), 24u);
    // The distance is taken in 3-D from the lifted centre, so a ring left at z = 0 would fail as
    // well as one of the wrong radius.
    for (const Eigen::Vector3f& p : ring.positions) EXPECT_NEAR((p - centres[k]).norm(), 0.5f, 1e-5f);
  }

  RecordingCanvas closing;
  // This is the limiting case: a meeting exactly at the threshold must stay unmarked, so the
  // comparison has to be strict. With no meeting left to mark, not even an empty batch may be
  // submitted.
  patch.foldMeetings = {meetingAt(Vec2(1, 1), 0.5, false)};
  drawFoldMeetings(closing, patch);
  EXPECT_TRUE(closing.batches.empty()) << "a closure error at the threshold is no warning";
}

// The view marks a crossing of two right-angle folds after the fold sketches.
TEST_F(RectanglePatchTest, TheViewMarksACrossingThatCannotClose) {
  ASSERT_TRUE(drawFold(1.0, std::numbers::pi / 2, 0));
  // The second fold runs along u = 2 from v = 0.3 to 1.7. It has to cross the first one, since the
  // rest of the test reads the meeting that the crossing leaves in the patch.
  ASSERT_TRUE(
      addFoldStroke(testing::toPixels(Polyline{Vec2(2, 0.3), Vec2(2, 1.7)}), scene(), false, wb.sheetParams, view));
  ASSERT_EQ(scene().sheetPatches.size(), 1u);
  const std::vector<FoldMeeting>& meetings = scene().sheetPatches[0]->foldMeetings;
  ASSERT_EQ(meetings.size(), 1u);
  // Without an error above the threshold the view would rightly draw nothing, and the checks below
  // would fail for a reason that has nothing to do with drawing.
  EXPECT_GT(meetings[0].closureError, kClosureWarning);

  HeadlessView headless(&wb, 800, 400);
  RecordingCanvas canvas;
  drawView(canvas, wb, headless, nullptr);
  const auto marks = canvas.pass("fold meeting");
  ASSERT_EQ(marks.size(), 1u);
  ASSERT_EQ(marks[0]->batch.positions.size(), 1u);
  // Only u and v are compared, because the mark's z is a drawing offset that the meeting does not
  // have.
  EXPECT_TRUE(marks[0]->batch.positions[0].head<2>().isApprox(meetings[0].point.cast<float>()));
  const std::vector<std::string> order = canvas.passOrder();
  // Later passes paint over earlier ones, so the mark must come second. If "fold line" were
  // absent, its position would be the length of the list and the check would fail too.
  EXPECT_GT(std::find(order.begin(), order.end(), "fold meeting") - order.begin(),
            std::find(order.begin(), order.end(), "fold line") - order.begin())
      << "marked over the fold sketches";
  // The 800 x 400 view splits into two halves 400 wide, and the pattern takes the left one,
  // starting at x = 0.
  EXPECT_EQ(marks[0]->viewport, (std::array<int, 4>{0, 0, 400, 400})) << "in the pattern half";
}

}  // namespace
}  // namespace corvane
