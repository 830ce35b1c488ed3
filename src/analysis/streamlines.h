#pragma once
// Streamlines of a sheet's fold field, traced in its flat rest state (uv) with fourth-order
// Runge-Kutta steps of the mesh's edge length from seed vertices, forward and backward.

#include <vector>

#include "fold/streamline.h"

namespace corvane {

class CSheetMesh;
class SheetPatch;
struct RenderOptions;

// Replaces patch.streamlines with two streamlines per seed, forward then backward. The seeds are
// `seed ratio` (options.seedRatio, at most half the vertex count) vertices drawn at random from the
// program's random generator, or, when it is 0, patch.pickedSeeds in order (ids that are no vertex
// of the mesh are skipped). A trace takes at most as many steps as the mesh has faces and ends when
// a Runge-Kutta point leaves the sheet or a step no longer moves. Empties patch.pickedSeeds;
// patch.streamlinesValid keeps its value. Does nothing but empty the lists on a patch without mesh.
void generateStreamlines(SheetPatch& patch, const RenderOptions& options);

// The fold angle (radians) at every point of `line`: the patch's foldAngle at the corners of the
// point's face, blended with the point's weights, so it follows the field as it is now. False, with
// `angles` empty, when a point's face is no face of `mesh` or the patch's angles do not fit it (a
// streamline traced on another sheet).
bool streamlineAngles(const CSheetMesh& mesh, const SheetPatch& patch, const Streamline& line,
                      std::vector<double>& angles);

}  // namespace corvane
