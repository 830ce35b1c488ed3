/*
 * Folds a sheet patch by repeated solves. Each step rebuilds the sew groups and variable layout,
 * solves the frames, then the positions that depend on them, and merges the copies of crossing
 * vertices. Between steps the fold angles are diffused and the fold transforms rebuilt, so the
 * next step solves with new input. Normals and measures follow once, after the last step, and
 * results pass between the stages through the patch.
 */
#include "fold/deformation.h"

#include <vector>

#include "fold/angle_diffusion.h"
#include "fold/deformation_solves.h"
#include "fold/distortion.h"
#include "fold/fold_field_setup.h"
#include "fold/fold_kinematics.h"
#include "fold/fold_meet_angles.h"
#include "fold/fold_meetings.h"
#include "fold/fold_transforms.h"
#include "fold/shape_matching.h"
#include "fold/sheet_patch.h"
#include "fold/variable_layout.h"
#include "mesh/gauss_curvature.h"
#include "mesh/sheet_curvature.h"
#include "mesh/sheet_mesh.h"
#include "numerics/console.h"
#include "numerics/progress.h"
#include "numerics/vector_ops.h"
#include "params/sheet_params.h"

namespace corvane {
namespace {

// Sums the stored face normals, so these must be current for the moved points before it runs.
void updateVertexNormals(CSheetMesh& mesh) {
  for (auto v : mesh.vertices()) {
    Vec3 sum = Vec3::Zero();
    for (auto f : mesh.vf_range(v)) {
      const auto& n = mesh.normal(f);
      sum += Vec3(n[0], n[1], n[2]);
    }
    const Vec3 n = normalizedOrZero(sum);
    mesh.set_normal(v, OpenMesh::Vec3d(n.x(), n.y(), n.z()));
  }
}

}  // namespace

bool deformStep(SheetPatch& patch, const SheetParams& params, RefoldAccuracy accuracy) {
  if (!patch.mesh) return false;
  CSheetMesh& mesh = *patch.mesh;
  if (patch.seedVertex < 0) {
    console().err("Please specify a fold seed vertex\n");
    return false;
  }
  if (params.bftFold) {
    if (!bftFold(patch)) return false;
    if (params.PostSimulation && params.iter > 0) postSimulation(patch, params);
    return true;
  }
  patch.featureWeight = params.featureW;
  patch.sewGroups.clear();
  for (const SewPair& pair : mesh.sewPairs) patch.sewGroups.push_back({{pair.a, pair.b}, pair.mode});
  buildVariableLayout(patch);
  buildCrossingCopies(patch);

  // The position solve can fail after the frame solve has already replaced the frames. Restoring
  // this copy keeps the frames matched to the points, which a failed position solve leaves alone.
  const std::vector<VertexFrame> framesBefore = patch.vertexFrames;
  if (!solveFrames(patch, accuracy) || !solvePositions(patch)) {
    patch.vertexFrames = framesBefore;
    console().err("deformation step failed: the sheet is left as it was\n");
    return false;
  }
  ++patch.solveSteps;
  const int vertices = static_cast<int>(mesh.n_vertices());
  // Copies are numbered after the mesh's vertices, and pieces[0] is the mesh vertex itself. With
  // 100 vertices, pieces {7, 103} average point 7 with copyPositions[3] and store the mean at
  // vertex 7.
  for (const std::vector<int>& pieces : patch.crossingCopies) {
    const auto v = mesh.vertex_handle(pieces[0]);
    const auto& own = mesh.point(v);
    Vec3 sum(own[0], own[1], own[2]);
    for (size_t k = 1; k < pieces.size(); ++k) sum += patch.copyPositions[pieces[k] - vertices];
    const Vec3 mean = sum / static_cast<double>(pieces.size());
    mesh.set_point(v, OpenMesh::Vec3d(mean.x(), mean.y(), mean.z()));
  }
  if (params.PostSimulation && params.iter > 0) postSimulation(patch, params);
  return true;
}

bool deformPatch(SheetPatch& patch, const SheetParams& params, bool rebuildInfluence, RefoldAccuracy accuracy) {
  // No mesh counts as success here, while deformStep returns false for it.
  if (!patch.mesh) return true;
  CSheetMesh& mesh = *patch.mesh;
  patch.seedVertex = mesh.centerVertex;
  prepareMeetScales(patch, params);
  setupFoldField(patch, params, rebuildInfluence, accuracy);
  bool everyStep = true;
  // The exit test stands after the step, so at least one step runs even when extraIter is 0 or the
  // loop is cancelled; extraIter = 2 gives three steps with two diffusions between them. A failed
  // step does not end the loop, it only makes the result false.
  for (int k = 0;; ++k) {
    bool deformed = deformStep(patch, params, accuracy);
    if (k == 0 && deformed) deformed = meetFoldAngles(patch, params, accuracy);
    everyStep = everyStep && deformed;
    if (k >= params.extraIter || loopCancelled("extra iterations", k, params.extraIter)) break;
    buildDiffusionStencil(patch);
    diffuseFoldAngles(patch, params);
    rebuildFoldTransforms(patch);
  }
  finishDeformation(patch, accuracy);
  patch.foldMeetings = measureFoldMeetings(patch);
  return everyStep;
}

void finishDeformation(SheetPatch& patch, RefoldAccuracy accuracy) {
  if (!patch.mesh) return;
  CSheetMesh& mesh = *patch.mesh;
  mesh.updateSplitNormals();
  updateVertexNormals(mesh);
  // A drag's positions are replaced at once; the measures follow at its exact release.
  if (accuracy != RefoldAccuracy::Exact) return;
  averageDistortion(patch);
  updateGaussCurvature(mesh);
  updatePrincipalCurvatures(mesh);
}

}  // namespace corvane
