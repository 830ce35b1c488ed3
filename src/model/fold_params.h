#pragma once
// Handing the fold strokes' angles and widths to a patch's fold field.

namespace corvane {

struct Scene;

// Empties the sheet patch's foldAngles, then for every fold stroke of `patch` in id order sets its
// width factor and angle on the sheet patch (setFoldWidthAngle) and appends the angle. Returns
// false, changing nothing, when `patch` is not a patch with a sheet patch.
bool pushFoldParams(int patch, Scene& scene);

}  // namespace corvane
