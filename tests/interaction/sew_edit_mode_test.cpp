// Sewing border vertices and editing sketches with the mouse.

#include "mesh/sheet_mesh.h"
#include "mode_fixture.h"

namespace corvane::testing {
namespace {

// Drives sewing and sketch editing through mouse events and checks the resulting scene. The sewing
// fixture sketches a circular patch and switches to sew mode; its tests press and release on real
// border vertices, then read the picks from the mode and the seams from the scene. The edit test
// draws a square outline with Ctrl held, turns edit mode on and drags one corner. Both rely on an
// extra mouse move, since a mode flag takes effect only at the next event.
class SewMode : public ModeFixture {
 protected:
  void SetUp() override {
    sketchCirclePatch();
    ASSERT_EQ(scene().patchCount(), 1);
    wb.sewModeOn = 1;
    mouse(EventKind::MouseMove, 0, Vec2(10, 10));
    ASSERT_EQ(state(), modes.sew.get());
  }
  // The pixel of the border vertex nearest the circle at `degrees` (0: right, 90: down).
  Vec2 borderPixel(double degrees) const {
    const CSheetMesh& mesh = *wb.scene->meshes[0];
    const double a = degrees * std::numbers::pi / 180;
    // Pixel y grows downwards, so angles run clockwise on screen: 90 degrees gives (300, 550), the
    // bottom of the drawn circle.
    const Vec2 target = Vec2(300, 400) + 150 * Vec2(std::cos(a), std::sin(a));
    Vec2 best(1e9, 1e9);
    for (OpenMesh::VertexHandle v : mesh.vertices()) {
      if (!mesh.is_boundary(v)) continue;
      // The view is const inside this const method; the cast lets patternPixel be called on it all
      // the same.
      const Vec2 pixel = const_cast<HeadlessView&>(view).patternPixel(mesh.uv(v));
      if ((pixel - target).norm() < (best - target).norm()) best = pixel;
    }
    return best;
  }
  void click(EventKind down, EventKind up, int button, const Vec2& press, const Vec2& release) {
    mouse(down, button, press);
    // One move halfway with the button held. When press and release are the same pixel, it stays
    // there too, so the pointer never leaves the vertex.
    mouse(EventKind::MouseMove, button, (press + release) / 2);
    mouse(up, 0, release);
  }
};

TEST_F(SewMode, TwoPickedBorderVerticesAreSewnTogether) {
  click(EventKind::LButtonDown, EventKind::LButtonUp, kLeftButtonFlag, borderPixel(0), borderPixel(180));
  ASSERT_EQ(scene().sewingArcs[0].size(), 1u);
  EXPECT_EQ(scene().sewingArcs[0][0].size(), 2u);
  EXPECT_EQ(modes.sew->pickedVertices.size(), 2u);
  EXPECT_FALSE(view.overlays().currentStroke);
}

TEST_F(SewMode, ReleasingAnArcOnItsOwnStartVertexClearsThePair) {
  wb.sheetParams.SewingArc = 1;
  click(EventKind::LButtonDown, EventKind::LButtonUp, kLeftButtonFlag, borderPixel(0), borderPixel(0));
  // A vertex of -1 means nothing is picked.
  EXPECT_EQ(modes.sew->leftStart.vertex, -1);
  EXPECT_EQ(modes.sew->leftEnd.vertex, -1);
  click(EventKind::LButtonDown, EventKind::LButtonUp, kLeftButtonFlag, borderPixel(0), borderPixel(60));
  EXPECT_GE(modes.sew->leftStart.vertex, 0);
  EXPECT_GE(modes.sew->leftEnd.vertex, 0);
  // The right button fills its own pair. Clearing that pair leaves one arc at most, so no seam may
  // appear.
  click(EventKind::RButtonDown, EventKind::RButtonUp, kRightButtonFlag, borderPixel(180), borderPixel(180));
  EXPECT_EQ(modes.sew->rightStart.vertex, -1);
  EXPECT_TRUE(scene().sewingArcs[0].empty());
}

// Two arcs, then a double-click beside one of them: the seam is made and every pick cleared.
TEST_F(SewMode, ADoubleClickBesideAnArcSewsTheTwoArcs) {
  wb.sheetParams.SewingArc = 1;
  click(EventKind::LButtonDown, EventKind::LButtonUp, kLeftButtonFlag, borderPixel(-30), borderPixel(30));
  click(EventKind::RButtonDown, EventKind::RButtonUp, kRightButtonFlag, borderPixel(150), borderPixel(210));
  capture.clear();
  const Vec2 outside = borderPixel(0) + Vec2(40, 0);
  // A double-click arrives as press, release, then the double-click event, so the picked arcs have
  // to survive the plain click before it.
  mouse(EventKind::LButtonDown, kLeftButtonFlag, outside);
  mouse(EventKind::LButtonUp, 0, outside);
  mouse(EventKind::LButtonDblClk, kLeftButtonFlag, outside);
  EXPECT_NE(capture.out().find("border sewing complete..."), std::string::npos);
  EXPECT_EQ(modes.sew->leftStart.vertex, -1);
  EXPECT_EQ(modes.sew->rightEnd.vertex, -1);
  ASSERT_TRUE(scene().sewing);
}

TEST(SewSide, TheClickSideIsTheSignOfTheCrossProductWithTheChord) {
  const MsgHandling::CSewIH::Pick start{1, 0, 0}, end{2, 100, 0};
  // The chord is (100, 0), so chord cross click is 100 * -10 = -1000 here, +1000 for the next
  // point and 0 for the last. Only the negative product gives true.
  EXPECT_TRUE(MsgHandling::clickSide(start, end, 50, -10));  // above the chord on screen
  EXPECT_FALSE(MsgHandling::clickSide(start, end, 50, 10));
  EXPECT_FALSE(MsgHandling::clickSide(start, end, 150, 0));  // on its line
}

using EditMode = ModeFixture;

// P turns edit mode on; dragging a corner of a drawn polygon moves it and rebuilds the patch.
TEST_F(EditMode, DraggingAnOutlineCornerMovesItAndRebuildsThePatch) {
  const std::vector<Vec2> corners{Vec2(150, 250), Vec2(450, 250), Vec2(450, 550), Vec2(150, 550)};
  keyDown(kKeyCtrl);
  // The first double-click starts the polygon, each click adds a corner, and the double-click on
  // the last corner closes it.
  mouse(EventKind::LButtonDblClk, kLeftButtonFlag, corners[0]);
  for (size_t i = 1; i < corners.size(); ++i) {
    mouse(EventKind::MouseMove, 0, corners[i]);
    mouse(EventKind::LButtonDown, kLeftButtonFlag, corners[i]);
    mouse(EventKind::LButtonUp, 0, corners[i]);
  }
  mouse(EventKind::LButtonDblClk, kLeftButtonFlag, corners.back());
  keyUp(kKeyCtrl);
  ASSERT_EQ(scene().patchCount(), 1);
  const size_t verticesBefore = scene().meshes[0]->n_vertices();
  // The new patch is framed in the pattern half: its third corner is where it shows now.
  const Vec2 corner = view.patternPixel(scene().outlines[0][0][2]);

  keyDown('P');
  mouse(EventKind::MouseMove, 0, Vec2(10, 10));
  ASSERT_EQ(state(), modes.editSketch.get());
  const Vec2 moved = corner + Vec2(30, 100);  // outwards, staying in the pattern half
  mouse(EventKind::LButtonDown, kLeftButtonFlag, corner);
  EXPECT_TRUE(modes.editSketch->dragging);
  for (int k = 1; k <= 10; ++k) mouse(EventKind::MouseMove, kLeftButtonFlag, corner + (moved - corner) * k / 10.0);
  mouse(EventKind::LButtonUp, 0, moved);
  EXPECT_FALSE(modes.editSketch->dragging);
  const Polyline& outline = scene().outlines[0][0];
  const Vec2 target = view.patternPoint(moved);
  // Searching the whole outline keeps the check independent of the index the corner has after the
  // rebuild.
  double nearest = 1e9;
  for (const Vec2& p : outline) nearest = std::min(nearest, (p - target).norm());
  EXPECT_LT(nearest, 1e-6);
  // The corner moved outwards, so the larger patch needs more vertices; an equal count would mean
  // the old mesh was kept.
  EXPECT_GT(scene().meshes[0]->n_vertices(), verticesBefore);
}

}  // namespace
}  // namespace corvane::testing
