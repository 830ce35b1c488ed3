/*
 * Collects border vertices from button presses and releases and turns them into sewing. Without
 * SewingArc, one left press and release give two vertices, which are sewn at once and the patches
 * deformed. With it, the left and right buttons each mark a pair, a double-click stores the side
 * of its pair, and the seam is added once both pairs are complete. Picks persist between events
 * until a seam attempt or a failed release clears them.
 */
#include "interaction/sew_ih.h"

#include "meshing/fold_refresh.h"
#include "model/scene.h"
#include "model/sewing_border.h"
#include "numerics/console.h"
#include "params/sheet_params.h"
#include "sewing/sewing.h"
#include "view/design_view.h"

namespace corvane::MsgHandling {

namespace {
const char* const kSewHint =
    "Sew: press and release the left button on two border vertices | with SewingArc: left press-release marks "
    "one arc, right press-release the other, double-click beside an arc to choose its side and sew";
const Eigen::Vector4f kRubberBandColour(0, 0, 0, 0.5f);
// Vertex indices start at 0, so a negative one means nothing is picked.
bool picked(const CSewIH::Pick& pick) { return pick.vertex >= 0; }
}  // namespace

// Tests the sign of a cross product in window pixels, with y downwards. For a start at (0, 0), an
// end at (10, 0) and a click at (5, -5), it is 10 * 5 + 0 * 5 = 50, so a click above the line
// gives true. A click exactly on the line gives false.
bool clickSide(const CSewIH::Pick& start, const CSewIH::Pick& end, int x, int y) {
  return (end.x - start.x) * (start.y - y) + (end.y - start.y) * (x - start.x) > 0;
}

CSewIH::CSewIH(Workbench& workbench) : mode_handler(workbench) {}

bool CSewIH::pickStart(Pick& pick, int x, int y) {
  const int vertex = view()->PickVertex(x, y);
  if (vertex < 0) return false;
  pick = {vertex, x, y};
  newStroke(x, y, 0).colour = kRubberBandColour;
  return true;
}

bool CSewIH::pickEnd(Pick& start, Pick& end, int x, int y) {
  const int vertex = view()->PickVertex(x, y);
  // Missing a vertex or returning to the starting one discards the whole pair, so the arc has to
  // be begun again.
  if (vertex < 0 || vertex == start.vertex) {
    start = end = Pick{};
    return false;
  }
  end = {vertex, x, y};
  return true;
}

bool CSewIH::OnLButtonDown(int, int x, int y) {
  if (!view()) return false;
  if (params().SewingArc) {
    deleteStroke();
    // A complete pair is kept, so the presses around the double-click that chooses its side do not
    // overwrite it.
    if (picked(leftStart) && picked(leftEnd)) return false;
    pickStart(leftStart, x, y);
  } else {
    pickedVertices.clear();
    deleteStroke();
    Pick first;
    if (pickStart(first, x, y)) pickedVertices.push_back(first.vertex);
  }
  redraw();
  return false;
}

bool CSewIH::OnLButtonUp(int, int x, int y) {
  if (!view()) return false;
  deleteStroke();
  if (params().SewingArc) {
    if (!picked(leftStart) || picked(leftEnd)) return false;
    if (!pickEnd(leftStart, leftEnd, x, y)) return false;
    redraw();
    return false;
  }
  if (pickedVertices.empty()) return false;
  const int vertex = view()->PickVertex(x, y);
  // An arc needs two different vertices; otherwise the press is forgotten and nothing is sewn.
  if (vertex < 0 || vertex == pickedVertices.front()) {
    pickedVertices.clear();
    return false;
  }
  pickedVertices.push_back(vertex);
  addSewingArc(pickedVertices, scene(), params());
  deformEveryPatch(scene(), params());
  redraw();
  return false;
}

bool CSewIH::OnRButtonDown(int, int x, int y) {
  if (!view()) return false;
  // With the pair complete, the press is reported as unhandled and is passed on.
  if (picked(rightStart) && picked(rightEnd)) return false;
  deleteStroke();
  pickStart(rightStart, x, y);
  redraw();
  return true;
}

bool CSewIH::OnRButtonUp(int, int x, int y) {
  if (!view()) return false;
  if (!picked(rightStart)) return true;
  if (picked(rightEnd)) return false;
  deleteStroke();
  if (pickEnd(rightStart, rightEnd, x, y)) redraw();
  return true;
}

bool CSewIH::OnLButtonDblClk(int, int x, int y) {
  if (!view()) return false;
  if (!picked(leftStart) || !picked(leftEnd)) return false;
  leftSide = clickSide(leftStart, leftEnd, x, y);
  // If the right pair is still incomplete, just the side is stored, and a later double-click
  // completes the seam.
  if (picked(rightStart) && picked(rightEnd)) sewArcs();
  redraw();
  return false;
}

bool CSewIH::OnRButtonDblClk(int, int x, int y) {
  if (!view()) return false;
  if (!picked(rightStart) || !picked(rightEnd)) return false;
  rightSide = clickSide(rightStart, rightEnd, x, y);
  if (picked(leftStart) && picked(leftEnd)) sewArcs();
  redraw();
  return false;
}

// Arc A is always the left pair, arc B the right pair.
void CSewIH::sewArcs() {
  if (scene().selectedPatch >= 0)
    addSeam(scene(), leftStart.vertex, leftEnd.vertex, leftSide, rightStart.vertex, rightEnd.vertex, rightSide);
  // The picks are cleared even when no patch is selected and no seam was added, so the next arcs
  // start afresh.
  leftStart = leftEnd = rightStart = rightEnd = Pick{};
}

bool CSewIH::OnMouseMove(int, int x, int y) {
  if (!view()) return false;
  // No button test is needed: a stroke exists after a press that hit a vertex, and the release
  // deletes it.
  if (ScreenStroke* s = stroke()) moveRubberBand(*s, x, y);
  redraw();
  return true;
}

void CSewIH::OnEntering() {
  console().chatter("entering [Sew] mode\n");
  showHint(kSewHint);
}

void CSewIH::OnLeaving() { console().chatter("leaving [Sew] mode\n"); }

}  // namespace corvane::MsgHandling
