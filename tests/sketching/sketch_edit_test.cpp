/*
 * Checks how a patch's outline and folds are edited by hand, and the curve-following maths beneath
 * it. A pick stores in the scene what was hit, with a copy of the polyline and, for a point, its
 * detail vectors. A drag reads that state and reshapes the outline or fold at once; a commit
 * rebuilds the mesh from the result and clears the pick. The calls need this order, as a drag or
 * commit without a fitting pick returns false. The last tests push folds outside the outline,
 * where they are cut, and an outline into a hole, where it is put back.
 */
#include "sketching/sketch_edit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

#include "mesh/sheet_mesh.h"
#include "model/workbench.h"
#include "numerics/polyline_ops.h"
#include "sketching/fold_sketch.h"
#include "sketching/patch_hole.h"
#include "sketching/polyline_follow.h"
#include "sketching/sketch_fixtures.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::toPixels;
using testing::vertexAt;

// Points run counter-clockwise from (radius, 0) and the first one is not repeated at the end; the
// `closed` flag of the functions under test joins the ends.
Polyline circle(int n, double radius) {
  Polyline loop;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    loop.push_back(radius * Vec2(std::cos(a), std::sin(a)));
  }
  return loop;
}

TEST(DetailVectors, OffsetsFromTheNeighboursMidpoints) {
  const Polyline square{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
  // Point 0 has the neighbours (0, 1) and (1, 0) with the midpoint (0.5, 0.5), so its vector is
  // (-0.5, -0.5). In the open case below, the two end points lack a neighbour and get zero.
  EXPECT_EQ(detailVectors(square, true),
            (std::vector<Vec2>{Vec2(-0.5, -0.5), Vec2(0.5, -0.5), Vec2(0.5, 0.5), Vec2(-0.5, 0.5)}));
  EXPECT_EQ(detailVectors(square, false), (std::vector<Vec2>{Vec2(0, 0), Vec2(0.5, -0.5), Vec2(0.5, 0.5), Vec2(0, 0)}));
  for (const Vec2& d : detailVectors({Vec2(0, 0), Vec2(1, 2), Vec2(2, 4), Vec2(3, 6)}, false)) EXPECT_EQ(d, Vec2(0, 0));
  // A regular polygon's detail vectors point outward, all of one length: 1 - cos(2 pi / n) of the radius.
  for (const Vec2& d : detailVectors(circle(12, 2), true))
    EXPECT_NEAR(d.norm(), 2 * (1 - std::cos(std::numbers::pi / 6)), 1e-12);
  EXPECT_TRUE(detailVectors({}, true).empty());
}

TEST(FollowMovedPoint, HoldsTheOppositePointOfALoopAndTheEndsOfAStroke) {
  struct Case {
    const char* name;
    Polyline polyline;
    bool closed;
    int moved;
    Vec2 to;
    std::vector<int> held;
  };
  const Polyline stroke{Vec2(0, 0), Vec2(1, 0.2), Vec2(2, 0), Vec2(3, -0.2), Vec2(4, 0), Vec2(5, 0.3)};
  // In a loop of n points the held one is (moved + n / 2) mod n in whole numbers: 0 + 8 = 8 of 16,
  // and 3 + 3 = 6 of 7. In an open stroke the ends are held, except an end that is itself the
  // moved point.
  const Case cases[] = {
      {"loop of 16", circle(16, 1), true, 0, Vec2(1.5, 0.2), {8}},
      {"loop of 7", circle(7, 1), true, 3, Vec2(-1, 1), {6}},
      {"open stroke, inner point", stroke, false, 2, Vec2(2, 1), {0, 5}},
      {"open stroke, end point", stroke, false, 5, Vec2(6, 1), {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Polyline moved = c.polyline;
    const auto details = detailVectors(c.polyline, c.closed);
    moved[c.moved] = c.to;
    followMovedPoint(moved, details, c.moved, c.closed);
    EXPECT_EQ(moved[c.moved], c.to);
    for (int h : c.held) EXPECT_EQ(moved[h], c.polyline[h]);
    // The neighbours were pulled along.
    const int next = (c.moved + 1) % static_cast<int>(moved.size());
    if (c.closed || c.moved > 0) {
      const int previous = (c.moved + static_cast<int>(moved.size()) - 1) % static_cast<int>(moved.size());
      EXPECT_NE(moved[previous], c.polyline[previous]);
    }
    // After the last point of an open stroke the index wraps, (5 + 1) mod 6 = 0, to the far end,
    // which is held and must not be expected to move.
    if (c.closed || next != 0) {
      EXPECT_NE(moved[next], c.polyline[next]);
    }
  }
}

TEST(FollowMovedPoint, AnUnmovedPointLeavesTheShapeAsItIs) {
  for (const bool closed : {true, false}) {
    Polyline loop = circle(10, 3);
    const Polyline before = loop;
    // The details already fit the unmoved points, so the result has to reproduce the input up to
    // rounding.
    followMovedPoint(loop, detailVectors(loop, closed), 4, closed);
    for (size_t k = 0; k < loop.size(); ++k) EXPECT_LT((loop[k] - before[k]).norm(), 1e-12);
  }
}

//  (0,2) 3 +---------------------------+ 2 (4,2)    outer loop: four points (not resampled)
//          |     o--o--o--o--o--o--o--o--o    |      fold 0 from (1,1) to (3,1), resampled to
//  (0,0) 0 +---------------------------+ 1 (4,0)    eight segments of exactly reso, 0.25
class SketchEdit : public testing::RectanglePatchTest {
 protected:
  // The tests below address fold points by number, so the resampling is pinned here: nine points,
  // with number 4 in the middle at (2, 1).
  void SetUp() override {
    RectanglePatchTest::SetUp();
    ASSERT_TRUE(drawFold(1, 0));
    ASSERT_EQ(scene().folds[0][0].points.size(), 9u);
  }
  SketchHit pick(const Vec2& design) { return pickSketchPoint(scene(), toPixels(design), view); }
  bool drag(const Vec2& design) { return dragSketchPoint(scene(), toPixels(design), view); }
};

TEST_F(SketchEdit, PickFindsLoopPointsThenLoopSegmentsThenStrokePointsThenStrokeSegments) {
  // For a loop (kind 0) `index` is the point or segment, and `point` is -1 for a point and 0 for a
  // segment. For a stroke (kind 1) `index` is the stroke and `point` its point, with -1 for a
  // segment, so -1 means the opposite in the two kinds.
  struct Case {
    const char* name;
    Vec2 pointer;
    bool found;
    int kind, index, point;
    Vec2 picked;
  };
  // With steps of 0.25 the stroke segment case lies at (1.375, 1.08): 0.08 from the line but about
  // 0.148 from the nearest points, too far to pick one of them.
  const double step = 2.0 / 8;
  const Case cases[] = {
      {"loop point", Vec2(3.92, 1.95), true, 0, 2, -1, Vec2(4, 2)},
      {"loop segment", Vec2(2, 0.1), true, 0, 0, 0, Vec2(2, 0)},
      {"closing loop segment", Vec2(0.05, 1), true, 0, 3, 0, Vec2(0, 1)},
      {"stroke point", Vec2(1 + step + 0.03, 1.02), true, 1, 0, 1, Vec2(1 + step, 1)},
      {"stroke segment", Vec2(1 + 1.5 * step, 1.08), true, 1, 0, -1, Vec2(1 + 1.5 * step, 1)},
      {"nothing", Vec2(2, 0.5), false, -1, -1, -1, Vec2(2, 0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SketchHit hit = pick(c.pointer);
    EXPECT_EQ(hit.found, c.found);
    EXPECT_LT((hit.window - toPixels(c.picked)).norm(), 1e-9);
    EXPECT_EQ(scene().editKind, c.kind);
    EXPECT_EQ(scene().editIndex, c.index);
    EXPECT_EQ(scene().editPoint, c.point);
    if (!c.found) {
      EXPECT_TRUE(scene().editPolyline.empty());
      continue;
    }
    const Polyline& source = c.kind == 0 ? scene().outlines[0][0] : scene().folds[0][c.index].points;
    EXPECT_EQ(scene().editPolyline, source);
    const bool pointPick = c.kind == 0 ? c.point == -1 : c.point >= 0;
    if (pointPick) {
      EXPECT_EQ(scene().editPreview, source);
      EXPECT_EQ(scene().editDetails, detailVectors(source, c.kind == 0));
    } else {
      // A segment pick remembers the pointer projected onto the segment. A loop previews just the
      // picked side, where the modulo joins point 3 to point 0; a stroke previews whole because it
      // moves whole.
      EXPECT_LT((scene().editPos - c.picked).norm(), 1e-9);
      const Polyline preview = c.kind == 0 ? Polyline{source[c.index], source[(c.index + 1) % source.size()]} : source;
      EXPECT_EQ(scene().editPreview, preview);
    }
  }
}

TEST_F(SketchEdit, DraggingMovesWhatWasPicked) {
  const Polyline loop = scene().outlines[0][0];
  const Polyline stroke = scene().folds[0][0].points;
  const Vec2 offset(0.3, -0.4);

  // A loop point: the loop follows, the point half-way round stays.
  ASSERT_TRUE(pick(Vec2(3.95, 1.95)).found);
  ASSERT_TRUE(drag(Vec2(4.5, 2.5)));
  EXPECT_LT((scene().outlines[0][0][2] - Vec2(4.5, 2.5)).norm(), 1e-12);
  EXPECT_EQ(scene().outlines[0][0][0], loop[0]);
  EXPECT_EQ(scene().editPreview, scene().outlines[0][0]);
  scene().outlines[0][0] = loop;

  // A loop segment: its two end points move by the pointer's offset, nothing else.
  ASSERT_TRUE(pick(Vec2(2, 0.05)).found);
  // The pick at (2, 0.05) gripped the projected point (2, 0), so the drag is measured from there
  // and the offset comes out exact.
  ASSERT_TRUE(drag(Vec2(2, 0) + offset));
  const Polyline& moved = scene().outlines[0][0];
  EXPECT_LT((moved[0] - (loop[0] + offset)).norm(), 1e-12);
  EXPECT_LT((moved[1] - (loop[1] + offset)).norm(), 1e-12);
  EXPECT_EQ(moved[2], loop[2]);
  EXPECT_EQ(moved[3], loop[3]);
  EXPECT_EQ(scene().editPreview, (Polyline{moved[0], moved[1]}));
  scene().outlines[0][0] = loop;

  // An inner stroke point: the stroke follows, its ends stay.
  ASSERT_TRUE(pick(stroke[4]).found);
  ASSERT_TRUE(drag(stroke[4] + offset));
  const Polyline& bent = scene().folds[0][0].points;
  EXPECT_LT((bent[4] - (stroke[4] + offset)).norm(), 1e-12);
  EXPECT_EQ(bent.front(), stroke.front());
  EXPECT_EQ(bent.back(), stroke.back());
  EXPECT_NE(bent[3], stroke[3]);
  scene().folds[0][0].points = stroke;

  // A stroke segment: the whole stroke moves with the pointer, also over several drags.
  const Vec2 grip = (stroke[2] + stroke[3]) / 2 + Vec2(0, 0.05);
  ASSERT_TRUE(pick(grip).found);
  ASSERT_TRUE(drag(grip + Vec2(1, 1)));
  // A drag is measured from the state at the pick, so this one replaces the shift of the drag
  // before it rather than adding to it.
  ASSERT_TRUE(drag(grip + offset));
  // The grip is 0.05 above the line but its projection counts, so the shift is the offset plus (0,
  // 0.05).
  for (size_t k = 0; k < stroke.size(); ++k)
    EXPECT_LT((scene().folds[0][0].points[k] - (stroke[k] + offset + Vec2(0, 0.05))).norm(), 1e-9);
  EXPECT_EQ(scene().editPreview, scene().folds[0][0].points);
}

TEST_F(SketchEdit, DragWithoutAFittingPickChangesNothing) {
  const Polyline stroke = scene().folds[0][0].points;
  EXPECT_FALSE(drag(Vec2(1, 1)));  // no pick
  // The picked stroke was deleted before the drag.
  ASSERT_TRUE(pick(stroke[4]).found);
  // After the deletion the stored index 0 names a fold that is gone; the drag has to notice this
  // and drop the pick.
  scene().selectedFolds = {0};
  ASSERT_TRUE(deleteSelectedFolds(wb.sheetParams, scene(), view));
  EXPECT_FALSE(drag(Vec2(2, 1.5)));
  EXPECT_EQ(scene().editIndex, -1);
  // A loop pick whose loop lost points since.
  ASSERT_TRUE(pick(Vec2(3.95, 1.95)).found);
  // Index 2 still exists in the loop; what no longer fits is the number of points, three against
  // the four saved at the pick.
  scene().outlines[0][0].pop_back();
  const Polyline shorter = scene().outlines[0][0];
  EXPECT_FALSE(drag(Vec2(4.5, 2.5)));
  EXPECT_EQ(scene().outlines[0][0], shorter);
  EXPECT_EQ(scene().editIndex, -1);
  // An edit index copied from a bigger patch.
  scene().outlines[0][0].push_back(Vec2(0, 2));
  ASSERT_TRUE(pick(Vec2(3.95, 1.95)).found);
  scene().editIndex = 40;
  EXPECT_FALSE(drag(Vec2(4.5, 2.5)));
  EXPECT_EQ(capture.err(), "");
}

TEST_F(SketchEdit, CommitRebuildsThePatchFromTheEditedOutline) {
  testing::ScratchDir dir;  // the working folder, where an edit leaves no dump
  // Work in an empty folder so that the check at the end notices a file written there by a
  // relative path.
  std::filesystem::current_path(dir.path());
  EXPECT_FALSE(commitSketchEdit(scene(), wb.sheetParams));  // no pick
  ASSERT_TRUE(pick(Vec2(3.95, 1.95)).found);
  ASSERT_TRUE(drag(Vec2(5, 3)));
  ASSERT_TRUE(commitSketchEdit(scene(), wb.sheetParams));
  EXPECT_EQ(scene().editIndex, -1);
  EXPECT_EQ(scene().editPoint, -1);
  EXPECT_EQ(scene().editKind, -1);
  EXPECT_TRUE(scene().editPolyline.empty());
  EXPECT_EQ(scene().editPos, Vec2::Zero());
  const CSheetMesh& mesh = *scene().meshes[0];
  EXPECT_TRUE(vertexAt(mesh, Vec2(5, 3), 1e-9).is_valid());
  EXPECT_FALSE(mesh.meshFoldEdges.empty());
  EXPECT_EQ(scene().sheetPatches[0]->foldAngles.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A fold from edge to edge of the 4 x 2 rectangle, at x = 2.
class SketchEditAcrossFold : public testing::RectanglePatchTest {
 protected:
  void SetUp() override {
    RectanglePatchTest::SetUp();
    wb.sheetParams.currentFoldAngle = std::numbers::pi / 2;
    wb.sheetParams.currentFoldWidth = 0.3;
    ASSERT_TRUE(addFoldStroke(toPixels(Polyline{Vec2(2, 0), Vec2(2, 2)}), scene(), false, wb.sheetParams, view));
  }
  bool editAndCommit(const Vec2& from, const Vec2& to) {
    EXPECT_TRUE(pickSketchPoint(scene(), toPixels(from), view).found);
    EXPECT_TRUE(dragSketchPoint(scene(), toPixels(to), view));
    return commitSketchEdit(scene(), wb.sheetParams);
  }
  // Area in the flat sheet's coordinates: half the cross product of two edges, its sign dropped so
  // that the winding does not matter. (0, 0), (1, 0), (0, 1) gives 0.5. A mesh without faces gives
  // 1e300.
  double smallestTriangle() const {
    const CSheetMesh& mesh = *wb.scene->meshes[0];
    double least = 1e300;
    for (auto f : mesh.faces()) {
      std::vector<Vec2> c;
      for (auto v : mesh.fv_range(f)) c.push_back(mesh.uv(v));
      least = std::min(least, 0.5 * std::abs((c[1] - c[0]).x() * (c[2] - c[0]).y() - (c[1] - c[0]).y() * (c[2] - c[0]).x()));
    }
    return least;
  }
  // Every fold point lies in the patch or on its outline.
  void expectFoldsInside() {
    for (const FoldStroke& fold : scene().folds[0])
      EXPECT_TRUE(strokeStaysInRegion(fold.points, fold.closed, scene().outlines[0], 1e-9));
  }
};

// Whatever moves the outline or a fold, no fold reaches out of the patch and no triangle collapses.
TEST_F(SketchEditAcrossFold, FoldsLeftOutsideByAnEditAreCutAtTheOutline) {
  // The fold runs from (2, 0) to (2, 2): raising the bottom edge to y = 0.3 leaves its first 0.3
  // outside, while the last edit pulls its middle beyond the right edge at x = 4.
  const struct {
    const char* name;
    Vec2 from, to;
  } edits[] = {
      {"bottom edge moved up", Vec2(1, 0), Vec2(1, 0.3)},
      {"corner moved in", Vec2(4, 0), Vec2(3.2, 0.6)},
      {"fold point dragged past the edge", Vec2(2, 1), Vec2(4.6, 1)},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.name);
    // Each edit needs an untouched rectangle and fold, so the scene is emptied and the fixture set
    // up again; clearing the capture drops whatever that printed.
    clearScene(scene());
    SetUp();
    capture.clear();
    ASSERT_TRUE(editAndCommit(edit.from, edit.to));
    EXPECT_NE(capture.err().find("cut at the outline"), std::string::npos) << capture.err();
    expectFoldsInside();
    EXPECT_GT(smallestTriangle(), 1e-6);
    // Compared with the folds left after the cut and not with 1, as a cut can change their number;
    // the angle list has to keep step.
    EXPECT_EQ(scene().sheetPatches[0]->foldAngles.size(), scene().folds[0].size());
  }
}

TEST_F(SketchEditAcrossFold, AnOutlineThatWouldMeetAHoleIsRefusedAndPutBack) {
  ASSERT_TRUE(addHoleToSelectedPatch({Vec2(0.5, 0.5), Vec2(1, 0.5), Vec2(1, 1.5), Vec2(0.5, 1.5)}, scene(),
                                     wb.sheetParams, view));
  const std::vector<Polyline> outline = scene().outlines[0];
  const std::vector<FoldStroke> folds = scene().folds[0];
  const size_t vertices = scene().meshes[0]->n_vertices();
  capture.clear();
  // The drag has already moved the left side to x = 0.75, through the hole that spans 0.5 to 1, so
  // the commit has to restore the outline before it returns false.
  EXPECT_FALSE(editAndCommit(Vec2(0, 1.1), Vec2(0.75, 1.1)));  // the left edge through the hole
  EXPECT_NE(capture.err().find("sketch edit of patch 0 refused: the outline would meet a hole"), std::string::npos)
      << capture.err();
  EXPECT_EQ(scene().outlines[0], outline);
  ASSERT_EQ(scene().folds[0].size(), folds.size());
  EXPECT_EQ(scene().folds[0][0].points, folds[0].points);
  EXPECT_EQ(scene().meshes[0]->n_vertices(), vertices);
  EXPECT_EQ(scene().editIndex, -1);
}

}  // namespace
}  // namespace corvane
