#pragma once
// What the interaction modes lay over the view while the user works, in view pixels (origin
// top-left, y downwards): the stroke being drawn, the selection rectangle, the snap mark and the
// fold cursor. The view draws them after the pattern half; the modes fill them in. At most one
// stroke and one rectangle exist; a new one replaces the old.

#include <Eigen/Core>
#include <memory>

#include "view/screen_stroke.h"

namespace corvane {

struct ViewOverlays {
  std::unique_ptr<ScreenStroke> currentStroke;  // null while nothing is drawn
  bool hasSelectionRect = false;
  Eigen::Vector2f rectCorner0 = Eigen::Vector2f::Zero();  // where the press was
  Eigen::Vector2f rectCorner1 = Eigen::Vector2f::Zero();  // the moving corner
  // Snap mark: a cross of half-size `snapHalfSize` at `snapPosition`; none while the size is 0.
  Eigen::Vector2f snapPosition = Eigen::Vector2f::Zero();
  float snapHalfSize = 0;
  // Fold cursor: a disc of radius `cursorRadius` (a dot when 0) in the jet colour of `cursorAngle`.
  bool hasFoldCursor = false;
  Eigen::Vector2f cursorCentre = Eigen::Vector2f::Zero();
  float cursorRadius = 0;
  double cursorAngle = 0;  // radians
};

}  // namespace corvane
