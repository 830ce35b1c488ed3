/*
 * Evaluates the fold field between mesh vertices by blending the three corners of the face under a
 * uv point. faceCorners fixes the corner order, which sampleFoldField relies on to pair each
 * barycentric weight with the right vertex's direction and angle. Signs are settled twice, first
 * among the corners and then against the caller's reference.
 */
#include "analysis/field_sampling.h"

#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"

namespace corvane {

std::array<int, 3> faceCorners(const CSheetMesh& mesh, int face) {
  std::array<int, 3> corners;
  OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(mesh.face_handle(face));
  for (int corner = 0; corner < 3; ++corner, h = mesh.next_halfedge_handle(h))
    corners[corner] = mesh.to_vertex_handle(h).idx();
  return corners;
}

bool sampleFoldField(const CSheetMesh& mesh, const SheetPatch& patch, const Vec2& p, const Vec2& reference,
                     FieldSample& sample) {
  double w[3];
  const int face = mesh.locateFace(p, w, false);
  if (face < 0) return false;
  const std::array<int, 3> corners = faceCorners(mesh, face);
  // Align with the first corner that has a direction: a corner without one (0, 0) would turn the
  // others at random.
  Vec2 first = Vec2::Zero();
  for (int v : corners)
    if (hasFoldDirection(patch.foldDir[v])) {
      first = patch.foldDir[v];
      break;
    }
  Vec2 direction = Vec2::Zero();
  double angle = 0;
  for (int corner = 0; corner < 3; ++corner) {
    const Vec2& d = patch.foldDir[corners[corner]];
    // Without the flip, corners (1, 0) and (-1, 0) weighted 0.5 each would cancel to zero, though
    // both describe the same fold line; flipped, they blend to (1, 0).
    direction += w[corner] * (d.dot(first) > 0 || first.isZero() ? d : Vec2(-d));
    angle += w[corner] * patch.foldAngle[corners[corner]];
  }
  if (direction.dot(reference) <= 0) direction = -direction;
  sample.face = face;
  sample.weights = {w[0], w[1], w[2]};
  sample.direction = direction;
  sample.angle = angle;
  return true;
}

}  // namespace corvane
