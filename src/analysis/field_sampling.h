#pragma once
// The fold field at any point of a sheet's flat rest state: the face under the point, its
// barycentric weights, and the corners' fold directions and angles blended with them.

#include <array>

#include "numerics/types.h"

namespace corvane {

class CSheetMesh;
class SheetPatch;

struct FieldSample {
  int face = -1;
  std::array<double, 3> weights = {0, 0, 0};  // per corner, in circulation order from the face's halfedge
  Vec2 direction = Vec2::Zero();              // not normalised: shorter where the corners disagree
  double angle = 0;                           // fold angle, radians
};

// Samples the field of `patch` (whose mesh is `mesh`) at uv point `p`. Fold directions are
// unoriented: every corner's direction is first turned to agree with the first corner that has a
// direction, and the blend is then turned to agree with `reference`. False when p lies in no face
// (outside the sheet); `sample` is then unchanged.
bool sampleFoldField(const CSheetMesh& mesh, const SheetPatch& patch, const Vec2& p, const Vec2& reference,
                     FieldSample& sample);

// The corners of `face` in circulation order from its halfedge, as locateFace weighs them.
std::array<int, 3> faceCorners(const CSheetMesh& mesh, int face);

}  // namespace corvane
