#pragma once
// What the interaction modes lay over the view while the user works, in view pixels (origin
// top-left, y downwards). The view draws them after the pattern half; the modes fill them in.

#include <Eigen/Core>
#include <vector>

namespace corvane {

struct StrokeOverlay {
  std::vector<Eigen::Vector2f> points;
  std::vector<Eigen::Vector2f> normals;  // one unit left-hand normal per point
  Eigen::Vector4f colour{0.0f, 1.0f, 0.0f, 0.5f};
  float halfWidth = 0;  // 0: a thin line
  bool closed = false;  // a closed stroke shows in opaque magenta
};

struct ViewOverlays {
  bool hasStroke = false;
  StrokeOverlay stroke;
  bool hasSelectionRect = false;
  Eigen::Vector2f rectCorner0 = Eigen::Vector2f::Zero(), rectCorner1 = Eigen::Vector2f::Zero();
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
