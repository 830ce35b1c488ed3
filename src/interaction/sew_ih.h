#pragma once
// Picking border vertices for sewing while sew mode is on. With "SewingArc" off, a left press and
// release on two vertices of the selected patch sew them together. With it on, a left press-release
// marks the first arc, a right press-release the second, and a double-click on one side of either
// arc's chord chooses that arc's side and sews the two arcs into a seam once both are marked.

#include <vector>

#include "interaction/mode_handler.h"

namespace corvane::MsgHandling {

class CSewIH : public mode_handler {
 public:
  explicit CSewIH(Workbench& workbench);

  bool OnLButtonDown(int flags, int x, int y) override;
  bool OnLButtonUp(int flags, int x, int y) override;
  bool OnLButtonDblClk(int flags, int x, int y) override;
  bool OnRButtonDown(int flags, int x, int y) override;
  bool OnRButtonUp(int flags, int x, int y) override;
  bool OnRButtonDblClk(int flags, int x, int y) override;
  bool OnMouseMove(int flags, int x, int y) override;
  void OnEntering() override;
  void OnLeaving() override;

  // A picked vertex and the pixel it was picked at; vertex -1 when not picked.
  struct Pick {
    int vertex = -1;
    int x = 0, y = 0;
  };

  std::vector<int> pickedVertices;
  Pick leftStart, leftEnd, rightStart, rightEnd;
  bool leftSide = false, rightSide = false;

 private:
  // The vertex under (x, y) into `pick`, with a rubber band from there; false when none is there.
  bool pickStart(Pick& pick, int x, int y);
  // The end of an arc started at `start`: a miss or the start vertex again clears both picks.
  bool pickEnd(Pick& start, Pick& end, int x, int y);
  void sewArcs();
};

// On which side of the chord from `start` to `end` the pixel (x, y) lies: true on the side that
// the chord's left-hand normal (in view pixels, y downwards) points away from.
bool clickSide(const CSewIH::Pick& start, const CSewIH::Pick& end, int x, int y);

}  // namespace corvane::MsgHandling
