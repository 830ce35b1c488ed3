/*
 * Brings a patch's per-vertex, per-face and per-halfedge state to its starting values, sized to
 * its mesh; the constructor does this once, and a later call starts the patch over.
 */
#include "fold/sheet_patch.h"

#include "mesh/sheet_mesh.h"

namespace corvane {

SheetPatch::SheetPatch(CSheetMesh* mesh) : mesh(mesh) { setupFromMesh(); }

void SheetPatch::setupFromMesh() {
  // Without a mesh all counts are 0, so the lists become empty and the loop that dereferences the
  // mesh does not run.
  const size_t vertices = mesh ? mesh->n_vertices() : 0;
  const size_t faces = mesh ? mesh->n_faces() : 0;
  const size_t halfedges = mesh ? mesh->n_halfedges() : 0;

  foldAngle.assign(vertices, 0.0);
  foldWidth.assign(vertices, mesh ? mesh->widthAnisoLength : 0.0);
  foldDir.assign(vertices, Vec2::Zero());
  simPositions.assign(vertices, Vec3::Zero());
  for (size_t i = 0; i < vertices; ++i) {
    const auto v = mesh->vertex_handle(static_cast<unsigned>(i));
    foldDir[i] = mesh->foldTangent(v);
    simPositions[i] = Vec3(mesh->uv(v).x(), mesh->uv(v).y(), 0);
  }
  stencilUse.assign(vertices, 0);
  vertexFrames.assign(vertices, VertexFrame());
  // Cleared first, because resize alone would keep the old sums of the vertices that remain.
  foldletSums.clear();
  foldletSums.resize(vertices);
  activeVertices.assign(vertices, false);
  dirAngleField.assign(vertices, 0.0);
  knownVertices.assign(vertices, false);
  diffusionNeighbours.assign(vertices, {});
  diffusionWeights.assign(vertices, {});
  // resize zeroes the added entries alone; assign would wipe the velocities that have to survive a
  // mesh change.
  goalSum.resize(vertices, Vec3::Zero());
  velocity.resize(vertices, Vec3::Zero());
  sewRepresentative.assign(vertices, -1);
  sewMode.assign(vertices, -1);
  frameIndex.assign(vertices, -1);
  positionIndex.assign(vertices, -1);

  faceDistortion.assign(faces, 0.0);
  foldTargets.assign(halfedges, FoldTarget());
  localEdgeVectors.assign(halfedges, Vec3::Zero());
  relativeRotations.assign(halfedges, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  foldTransformInputs = FoldTransformInputs();

  seedVertex = -1;
  countStencilUse = true;
  featureWeight = 1.0;
  // The column indices above are back at -1, so factorisations made for the old layout no longer
  // apply.
  frameFactorised = positionFactorised = false;
  solveSteps = 0;
  streamlinesValid = false;
  selectedFolds.clear();
  sewGroups.clear();
  crossingCopies.clear();
  copyPositions.clear();
  sectorLinks.clear();
  sectorRotations.clear();
  foldMeetings.clear();
  halfedgeOwner.clear();
}

}  // namespace corvane
