#pragma once
// Picking faces and vertices of a sheet under the pointer, on the CPU: the sheet's triangles, flat
// (uv, z = 0) as the pattern half shows them or folded (the current points) as the 3-D half shows
// them, are taken through the camera's matrices to clip space and tested against the small pick
// frustum around the pointer, as OpenGL selection with a 3 x 3-pixel pick matrix counts hits.

#include "view/view_camera.h"

namespace corvane {

class CSheetMesh;

// Side of the square around the pointer, in pixels, that a face has to touch to be hit.
constexpr double kPickRegionPixels = 3;

// Which positions of a sheet a pick sees.
enum class SheetShape { Flat, Folded };

// The face of `sheet` whose triangle (flat: `uv`, z = 0; folded: the current points) seen through
// `camera` touches the
// 3 x 3-pixel square centred on window pixel (x, y) (view pixels, origin top-left; the square is
// centred on (x, viewport height - y)) inside the depth range; of several, the one whose touching
// part comes nearest to the eye, the lowest index on ties. -1 without a hit or with an empty
// viewport. However many faces are hit, one is chosen.
int pickFace(const CSheetMesh& sheet, const ViewCamera& camera, int x, int y, SheetShape shape = SheetShape::Flat);

// The corner of face `face` whose flat position projects nearest to window pixel (x, y) (origin
// top-left), the first in circulation order on ties; -1 when the face index is out of range.
int nearestFaceCorner(const CSheetMesh& sheet, int face, const ViewCamera& camera, int x, int y);

}  // namespace corvane
