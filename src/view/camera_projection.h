#pragma once
// Between model space and window space through the matrices a camera was last applied with
// (gluProject and gluUnProject), and lifting window positions of the pattern half onto the plane
// z = 0 in which every flat pattern is drawn.

#include "numerics/types.h"
#include "view/view_camera.h"

namespace corvane {

// Window coordinates (pixels from the view's bottom-left corner, depth in [0, 1]) of model point
// `object`. False, `window` untouched, when the point projects to infinity (w = 0).
bool projectPoint(const ViewCamera& camera, const Vec3& object, Vec3& window);

// The model point at window position `window` (x, y from the bottom-left, depth in [0, 1]). False,
// `object` untouched, when the viewport is empty or the matrices cannot be inverted.
bool unprojectPoint(const ViewCamera& camera, const Vec3& window, Vec3& object);

// The point of the plane z = 0 (model space) under window position (windowX, windowY) (from the
// bottom-left). That plane is what the pattern half's depth buffer holds, so this is the point the
// depth buffer would give, without a window. Where the plane lies outside the view volume along
// that line of sight, the point at depth 1 (a cleared depth buffer). False as unprojectPoint.
bool unprojectOntoPattern(const ViewCamera& camera, double windowX, double windowY, Vec3& point);

// Length in pixels on screen of a pattern-space length w: the window distance between the
// projections of (0, 0, 0) and (0, w, 0). 0 when either cannot be projected.
double projectedLength(const ViewCamera& camera, double w);

}  // namespace corvane
