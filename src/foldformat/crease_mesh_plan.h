#pragma once
// How finely the patches of a crease pattern are meshed, decided before any meshing starts so that
// a file asking for more work than an import may take is refused at once.

#include <string>
#include <vector>

namespace corvane {

struct CreasePatch;

// A mesh finer than this share of a patch's size is refused rather than made.
inline constexpr double kFinestCreaseResoInSize = 1.0 / 1000;
// The most triangles one import may make in all its patches: a pattern that folds in seconds,
// not minutes (a million triangles fold in about a minute).
inline constexpr double kMostImportTriangles = 300000;

struct CreaseMeshPlan {
  std::vector<double> resos;  // per patch, the mesh resolution
  double triangles = 0;       // about how many triangles all the patches take
};

// The resolution patch `patch` is meshed at: "mesh reso" (`meshReso`) held between a 150th and a
// 30th of the patch's size (polylineExtent of its outline), and finer where fold ends lie closer
// than 2.5 times that.
double creasePatchReso(const CreasePatch& patch, double meshReso);

// About how many triangles `patch` takes at `reso`: its area (outline less holes) at the
// triangulator's area bound, and the points that the outline, holes and folds are resampled into
// (every vertex of the file's border and creases among them).
double creasePatchTriangles(const CreasePatch& patch, double reso);

// The plan for all of `patches`. False with `problem` when a patch would need a mesh finer than
// kFinestCreaseResoInSize of its size ("patch 2: folds end 0.0001 apart, too close to mesh a
// patch 1.41 across") or when all of them would take more than kMostImportTriangles ("the
// pattern would take about 2900000 triangles to mesh, more than 300000: ...").
bool planCreaseMeshes(const std::vector<CreasePatch>& patches, double meshReso, CreaseMeshPlan& plan,
                      std::string& problem);

}  // namespace corvane
