#include "fold/shape_matching.h"

#include <omp.h>

#include <array>
#include <vector>

#include "fold/deformation.h"
#include "fold/fold_transforms.h"
#include "fold/sew_sets.h"
#include "fold/sheet_patch.h"
#include "fold/stencil_fit.h"
#include "mesh/sheet_mesh.h"
#include "numerics/console.h"
#include "numerics/progress.h"
#include "params/sheet_params.h"

namespace corvane {
namespace {

// Velocities and goal sums sized to the mesh (a patch keeps its velocities across mesh changes).
void sizeSimulation(SheetPatch& patch) {
  const size_t vertices = patch.mesh->n_vertices();
  patch.simPositions.resize(vertices, Vec3::Zero());
  patch.goalSum.resize(vertices, Vec3::Zero());
  patch.velocity.resize(vertices, Vec3::Zero());
  patch.stencilUse.resize(vertices, 0);
}

void writeBackAtRest(SheetPatch& patch) {
  CSheetMesh& mesh = *patch.mesh;
  for (auto v : mesh.vertices()) {
    const Vec3& p = patch.simPositions[v.idx()];
    mesh.set_point(v, OpenMesh::Vec3d(p.x(), p.y(), p.z()));
  }
  for (Vec3& velocity : patch.velocity) velocity.setZero();
}

void startFromPoints(SheetPatch& patch) {
  const CSheetMesh& mesh = *patch.mesh;
  for (auto v : mesh.vertices()) {
    const auto& p = mesh.point(v);
    patch.simPositions[v.idx()] = Vec3(p[0], p[1], p[2]);
  }
}

Vec3 fitToPositions(FoldTarget& stencil, const std::vector<Vec3>& positions) {
  std::array<Vec3, 4> points;
  for (int slot = 0; slot < 4; ++slot)
    points[slot] = stencil.ids[slot] >= 0 ? positions[stencil.ids[slot]] : Vec3::Zero();
  return fitStencil(stencil, points);
}

// Adds the fitted target points of the stencil to the goal sums of its vertices in [first, last).
void addGoals(const FoldTarget& target, const Vec3& centre, std::vector<Vec3>& goalSum, int first, int last) {
  bool any = false;
  for (int id : target.ids) any = any || (id >= first && id < last);
  if (!any) return;
  const Eigen::Matrix3d R = target.rotation.toRotationMatrix();
  for (int slot = 0; slot < 4; ++slot) {
    const int id = target.ids[slot];
    if (id >= first && id < last) goalSum[id] += R * target.centred[slot] + centre;
  }
}

// The sewn sets of the patch, for the goals of a run of iterations; empty without sewing.
SewSets sewnSets(const SheetPatch& patch) {
  if (patch.sewGroups.empty()) return {};
  return mergeSewGroups(static_cast<int>(patch.simPositions.size()), patch.sewGroups);
}

// Every set of sewn vertices moves toward the mean of its members' goals.
void averageSewnGoals(const SewSets& sets, std::vector<Vec3>& goal) {
  const int vertices = static_cast<int>(goal.size());
  if (sets.representative.size() != goal.size()) return;
  std::vector<Vec3> sum(vertices, Vec3::Zero());
  std::vector<int> members(vertices, 0);
  for (int v = 0; v < vertices; ++v) {
    sum[sets.representative[v]] += goal[v];
    ++members[sets.representative[v]];
  }
  for (int v = 0; v < vertices; ++v) {
    const int r = sets.representative[v];
    if (members[r] > 1) goal[v] = sum[r] / members[r];
  }
}

void integrate(SheetPatch& patch, const SheetParams& params, const SewSets& sets) {
  const int vertices = static_cast<int>(patch.simPositions.size());
  std::vector<Vec3>& goal = patch.goalSum;  // turned into the goals in place
#pragma omp parallel for schedule(static)
  for (int v = 0; v < vertices; ++v)
    goal[v] = patch.stencilUse[v] > 0 ? Vec3(goal[v] / patch.stencilUse[v]) : Vec3::Zero();
  averageSewnGoals(sets, goal);
  const double h = params.tStep;
  const Vec3 fall(0, -params.gravity, 0);
#pragma omp parallel for schedule(static)
  for (int v = 0; v < vertices; ++v) {
    Vec3& x = patch.simPositions[v];
    Vec3& velocity = patch.velocity[v];
    velocity += params.stiffness * (goal[v] - x) / h + h * fall;
    x += h * velocity;
    velocity *= params.speedDamp;
  }
}

// The fits are independent and run on every core. The goals are summed by every thread for its
// own range of vertices, each vertex in halfedge order, so the result does not depend on the
// number of threads.
void iterate(SheetPatch& patch, const SheetParams& params, const SewSets& sets) {
  const int halfedges = static_cast<int>(patch.foldTargets.size());
  const int vertices = static_cast<int>(patch.simPositions.size());
  patch.goalSum.resize(vertices);
  std::vector<Vec3>& centres = patch.stencilCentres;
  centres.resize(halfedges);
#pragma omp parallel
  {
#pragma omp for schedule(static)
    for (int h = 0; h < halfedges; ++h)
      if (patch.foldTargets[h].count > 0) centres[h] = fitToPositions(patch.foldTargets[h], patch.simPositions);
    const int thread = omp_get_thread_num(), threads = omp_get_num_threads();
    const int first = static_cast<int>(static_cast<long long>(vertices) * thread / threads);
    const int last = static_cast<int>(static_cast<long long>(vertices) * (thread + 1) / threads);
    for (int v = first; v < last; ++v) patch.goalSum[v].setZero();
    for (int h = 0; h < halfedges; ++h)
      if (patch.foldTargets[h].count > 0) addGoals(patch.foldTargets[h], centres[h], patch.goalSum, first, last);
  }
  integrate(patch, params, sets);
}

// The sewn sets are merged once for the whole run: the groups do not change while it lasts.
void runIterations(SheetPatch& patch, const SheetParams& params) {
  const SewSets sets = sewnSets(patch);
  const ProgressScope scope("shape matching");
  for (int k = 0; k < params.iter; ++k) {
    if (loopCancelled("shape matching", k, params.iter)) break;
    iterate(patch, params, sets);
    progress().step(double(k + 1) / params.iter);
  }
}

}  // namespace

void integrateStep(SheetPatch& patch, const SheetParams& params) { integrate(patch, params, sewnSets(patch)); }

void shapeMatchingIteration(SheetPatch& patch, const SheetParams& params) { iterate(patch, params, sewnSets(patch)); }

void stepShapeMatching(SheetPatch& patch, const SheetParams& params) {
  if (!patch.mesh) return;
  console().chatter("shape matching...\n");
  rebuildFoldTransforms(patch);
  sizeSimulation(patch);
  startFromPoints(patch);
  runIterations(patch, params);
  writeBackAtRest(patch);
  finishDeformation(patch);
}

void postSimulation(SheetPatch& patch, const SheetParams& params) {
  if (!patch.mesh) return;
  console().chatter("Post processing...\n");
  sizeSimulation(patch);
  if (params.directPhysics) {
    for (auto v : patch.mesh->vertices()) patch.simPositions[v.idx()] = patch.mesh->basePos(v);
  } else {
    startFromPoints(patch);
  }
  runIterations(patch, params);
  writeBackAtRest(patch);
}

}  // namespace corvane
