#pragma once
// Turning the cameras towards the design: each half's camera is moved and scaled so that what it
// shows (the flat sheets on the left, the folded sheets on the right) fills most of its half,
// centred, and turns about the design's centre. A new view, loading a design, R and pictures taken
// without a window see the 3-D half from a three-quarter view, so that a right-angle fold reads as
// a corner; F frames what is selected.

#include <Eigen/Geometry>

namespace corvane {

class DesignView;
class Workbench;
struct ViewCamera;

// The turn of the 3-D half's starting view: the design seen from 30 degrees above and 25 degrees
// to its right, so that both faces of a right-angle fold keep a good part of the picture.
Eigen::Matrix3f threeQuarterTurn();

// Resets `camera`, then turns it to the three-quarter view about the scene box centre.
void turnToThreeQuarterView(ViewCamera& camera);

// The flat sheets (uv at z = 0, with the thick fold's strip) and what the 3-D half shows (folded
// sheets, point cloud, thick-fold section or the fold-check figure) of `workbench`.
struct DesignBoxes {
  Eigen::AlignedBox3d flat, folded;
};
DesignBoxes designBoxes(const Workbench& workbench);

enum class FramingTurn {
  ThreeQuarter,  // the 3-D half starts from the three-quarter view
  Keep,          // the 3-D half keeps the turn the user gave it
};

// Frames camera 0 on the flat sheets and camera 1 on the folded sheets of `workbench` for the
// view's current size; a half with nothing to show keeps its camera (turned to the three-quarter
// view with `turn` ThreeQuarter).
void frameDesign(DesignView& view, const Workbench& workbench, FramingTurn turn = FramingTurn::ThreeQuarter);

// Frames both halves on the selection, keeping the 3-D turn: the selected folds of the selected
// patch (their sketch points flat, their fold vertices folded), else the selected patch, else the
// whole design.
void frameSelection(DesignView& view, const Workbench& workbench);

}  // namespace corvane
