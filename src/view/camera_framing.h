#pragma once
// Turning the cameras towards the design: each half's camera is moved and scaled so that what it
// shows (the flat sheets on the left, the folded sheets on the right) fills most of its half,
// centred, and turns about the design's centre. Pictures taken without a window and loading a design
// in the window use it, so a design anywhere in the plane is seen whole.

namespace corvane {

class DesignView;
class Workbench;

// Frames camera 0 on the flat sheets and camera 1 on the folded sheets of `workbench` for the
// view's current size; a half with nothing to show keeps its camera.
void frameDesign(DesignView& view, const Workbench& workbench);

// Frames camera 1 only: the pattern half stays where the user is drawing.
void frameFoldedSheets(DesignView& view, const Workbench& workbench);

}  // namespace corvane
