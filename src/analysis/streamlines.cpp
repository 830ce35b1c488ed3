/*
 * Traces lines through a patch's fold directions in uv and reads fold angles back along them.
 * generateStreamlines picks seed vertices and runs trace twice for each, with opposite start
 * directions, storing every point with its face and corner weights. streamlineAngles works from
 * those faces and weights, not from the positions, so the angles can be read again after foldAngle
 * changes, as long as the mesh keeps its faces.
 */
#include "analysis/streamlines.h"

#include <algorithm>
#include <numeric>

#include "analysis/field_rk4.h"
#include "analysis/field_sampling.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/random.h"
#include "params/render_options.h"

namespace corvane {

namespace {

std::vector<int> streamlineSeeds(const SheetPatch& patch, int vertexCount, int seedRatio) {
  // A ratio of 50 on 60 vertices is cut to 30 seeds; a negative ratio counts as 0 and takes the
  // picked seeds.
  const int count = std::min(std::max(seedRatio, 0), vertexCount / 2);
  std::vector<int> seeds;
  if (count == 0) {
    for (int v : patch.pickedSeeds)
      if (v >= 0 && v < vertexCount) seeds.push_back(v);
    return seeds;
  }
  seeds.resize(vertexCount);
  std::iota(seeds.begin(), seeds.end(), 0);
  // Cutting a shuffled list of all vertices keeps the seeds distinct.
  std::shuffle(seeds.begin(), seeds.end(), randomEngine());
  seeds.resize(count);
  return seeds;
}

// The start of a trace at vertex v: a face at v and weight 1 on v's corner.
FieldSample seedSample(const CSheetMesh& mesh, int v) {
  FieldSample start;
  const OpenMesh::VertexHandle vertex = mesh.vertex_handle(v);
  for (OpenMesh::FaceHandle f : mesh.vf_range(vertex)) {
    start.face = f.idx();
    const std::array<int, 3> corners = faceCorners(mesh, start.face);
    for (int corner = 0; corner < 3; ++corner) start.weights[corner] = corners[corner] == v ? 1 : 0;
    break;
  }
  // A vertex without a face leaves the face negative, and streamlineAngles refuses a line that
  // holds such a point.
  if (start.face < 0) start.weights = {1, 0, 0};
  return start;
}

Streamline trace(const CSheetMesh& mesh, const SheetPatch& patch, int seed, Vec2 d, double h, int maxSteps) {
  Streamline line;
  Vec2 p = mesh.uv(mesh.vertex_handle(seed));
  FieldSample at = seedSample(mesh, seed);
  FieldSample s;
  for (int step = 0; step < maxSteps; ++step) {
    line.points.push_back(p);
    line.faces.push_back(at.face);
    line.weights.push_back(at.weights);
    const Vec2 reference = d;
    const auto directionAt = [&](const Vec2& offset, Vec2& direction) {
      if (!sampleFoldField(mesh, patch, p + offset, reference, s)) return false;
      direction = s.direction;
      return true;
    };
    Vec2 move;
    if (!rungeKuttaStep(h * d, h, directionAt, move)) break;
    // The sample at the new point goes into at, which the next pass records beside p; when it
    // fails, the trace ends without recording that point.
    if (!sampleFoldField(mesh, patch, p + move, reference, at)) break;
    // Where the field vanishes the trace would repeat its last point to the step limit.
    if (!(move.norm() > 1e-9 * h)) break;
    // A NaN move fails the comparison above too, so it never reaches p.
    p += move;
    d = at.direction;
  }
  return line;
}

}  // namespace

void generateStreamlines(SheetPatch& patch, const RenderOptions& options) {
  patch.streamlines.clear();
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  const int vertexCount = static_cast<int>(mesh.n_vertices());
  // Seeds index foldDir directly, so arrays that do not match the mesh give no streamlines; the
  // picked seeds are still emptied.
  if (static_cast<int>(patch.foldDir.size()) == vertexCount &&
      static_cast<int>(patch.foldAngle.size()) == vertexCount) {
    const double h = mesh.reso;
    const int maxSteps = static_cast<int>(mesh.n_faces());
    for (int seed : streamlineSeeds(patch, vertexCount, options.seedRatio)) {
      patch.streamlines.push_back(trace(mesh, patch, seed, patch.foldDir[seed], h, maxSteps));
      patch.streamlines.push_back(trace(mesh, patch, seed, -patch.foldDir[seed], h, maxSteps));
    }
  }
  patch.pickedSeeds.clear();
}

bool streamlineAngles(const CSheetMesh& mesh, const SheetPatch& patch, const Streamline& line,
                      std::vector<double>& angles) {
  angles.clear();
  const int faceCount = static_cast<int>(mesh.n_faces());
  if (patch.foldAngle.size() != mesh.n_vertices() || line.faces.size() != line.points.size() ||
      line.weights.size() != line.points.size())
    return false;
  angles.reserve(line.points.size());
  for (size_t k = 0; k < line.points.size(); ++k) {
    if (line.faces[k] < 0 || line.faces[k] >= faceCount) {
      angles.clear();
      return false;
    }
    const std::array<int, 3> corners = faceCorners(mesh, line.faces[k]);
    double angle = 0;
    // Weights 0.5, 0.25, 0.25 on angles 0.2, 0.4, 0.8 give 0.1 + 0.1 + 0.2 = 0.4.
    for (int corner = 0; corner < 3; ++corner) angle += line.weights[k][corner] * patch.foldAngle[corners[corner]];
    angles.push_back(angle);
  }
  return true;
}

}  // namespace corvane
