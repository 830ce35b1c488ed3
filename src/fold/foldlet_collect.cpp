/*
 * Turns per-fold influence lists into one direction and angle per vertex, in two alternative ways.
 * collectFoldlets gathers the items in each free vertex's FoldletSum and sums only after all folds
 * have been walked, while nearestFoldlets needs no sums and keeps a running minimum distance per
 * vertex. Vertices that are not free are written directly as the folds go by in index order, so a
 * later fold overwrites an earlier one there.
 */
#include "fold/foldlet_collect.h"

#include <cmath>

#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"

namespace corvane {

namespace {

bool isFree(const CSheetMesh& mesh, int v) { return mesh.vertexFoldId(mesh.vertex_handle(v)) == -1; }

// Weight of item k of fold j: its band share where a band profile was built, else its influence weight.
double itemWeight(const SheetPatch& patch, size_t j, size_t k) {
  // A profile counts only with exactly one entry per item. The fallback below does not check k, so
  // callers must bound it by the weights' size.
  if (j < patch.bandProfile.size() && patch.bandProfile[j].size() == patch.influenceItems[j].size())
    return patch.bandProfile[j][k];
  return patch.influenceWeights[j][k];
}

}  // namespace

void collectFoldlets(SheetPatch& patch, const SheetParams& params) {
  patch.foldletsOverlap = false;
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  const int vertices = static_cast<int>(mesh.n_vertices());
  // Without this, a second call would add to the foldlets left by the previous one.
  for (int v = 0; v < vertices; ++v)
    if (isFree(mesh, v)) patch.foldletSums[v].clearFoldlets();

  for (size_t j = 0; j < patch.influenceItems.size() && j < patch.foldAngles.size(); ++j) {
    const auto& items = patch.influenceItems[j];
    const auto& weights = patch.influenceWeights[j];
    for (size_t k = 0; k < items.size() && k < weights.size(); ++k) {
      const int v = items[k].vertex;
      const double angle = itemWeight(patch, j, k) * patch.foldAngles[j];
      if (isFree(mesh, v))
        patch.foldletSums[v].addFoldlet({foldletDirAngle(items[k].direction), angle});
      else
        patch.foldAngle[v] = angle;
    }
  }

  for (int v = 0; v < vertices; ++v) {
    if (!isFree(mesh, v)) continue;
    FoldletSum& sum = patch.foldletSums[v];
    if (sum.foldlets.size() >= 2) patch.foldletsOverlap = true;
    const SummedFoldlet summed = sum.sumFoldlets(params);
    patch.foldDir[v] = summed.direction;
    // The threshold is in radians, about 0.57 degrees: 0.008 becomes 0 and -0.02 stays.
    patch.foldAngle[v] = std::abs(summed.angle) < 0.01 ? 0.0 : summed.angle;
  }
}

void nearestFoldlets(SheetPatch& patch) {
  patch.foldletsOverlap = false;
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  const int vertices = static_cast<int>(mesh.n_vertices());
  constexpr double kNone = 1e20;
  std::vector<double> best(vertices, kNone);
  for (int v = 0; v < vertices; ++v) {
    if (!isFree(mesh, v)) continue;
    patch.foldAngle[v] = 0;
    patch.foldDir[v] = Vec2::Zero();
  }
  for (size_t j = 0; j < patch.influenceItems.size() && j < patch.foldAngles.size(); ++j) {
    const auto& items = patch.influenceItems[j];
    const auto& weights = patch.influenceWeights[j];
    const auto& distances = patch.influenceDistances[j];
    for (size_t k = 0; k < items.size() && k < weights.size() && k < distances.size(); ++k) {
      const int v = items[k].vertex;
      const double angle = itemWeight(patch, j, k) * patch.foldAngles[j];
      if (!isFree(mesh, v)) {
        patch.foldAngle[v] = angle;
        continue;
      }
      // Distances 5 then 3 set the overlap flag, 3 then 5 do not, since the farther item is
      // skipped first. The negated test also skips a NaN distance.
      if (!(distances[k] < best[v])) continue;
      if (best[v] != kNone) patch.foldletsOverlap = true;
      best[v] = distances[k];
      patch.foldDir[v] = items[k].direction;
      patch.foldAngle[v] = angle;
    }
  }
}

}  // namespace corvane
