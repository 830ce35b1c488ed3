/*
 * Chooses a mesh resolution for each crease patch and estimates the triangles that follow from it,
 * so that too heavy a pattern is refused before meshing. The plan takes the patches in order,
 * stops at the first that needs too fine a mesh, and compares the summed estimate with the limit
 * at the end.
 */
#include "foldformat/crease_mesh_plan.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include "foldformat/crease_pattern.h"
#include "meshing/triangulator.h"
#include "numerics/polyline_ops.h"

namespace corvane {

namespace {

std::string shortNumber(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << value;  // six significant digits
  return text.str();
}

// A count rounded to two significant digits: "690000".
std::string roundCount(double count) {
  // The power of ten that leaves two digits: 2871234 has unit 100000 and becomes 2900000. Counts
  // below 100 have unit 1, and the inner max keeps the logarithm finite at 0.
  const double unit = std::pow(10.0, std::max(0.0, std::floor(std::log10(std::max(count, 1.0))) - 1));
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << std::fixed << std::setprecision(0) << std::round(count / unit) * unit;
  return text.str();
}

// The points `line` has once resampled at `reso`: each segment keeps its start and gets one point
// per `reso` of its length.
double resampledPointCount(const Polyline& line, bool closed, double reso) {
  double points = 0;
  // A closed line has one segment more than an open one, from its last point back to its first.
  const size_t segments = line.size() < 2 ? 0 : closed ? line.size() : line.size() - 1;
  for (size_t k = 0; k < segments; ++k) points += std::max(1.0, (line[(k + 1) % line.size()] - line[k]).norm() / reso);
  return points;
}

}  // namespace

double creasePatchReso(const CreasePatch& patch, double meshReso) {
  const double size = polylineExtent(patch.loops[0]);
  // The minimum comes after the clamp, so close fold ends can push the result below size / 150: a
  // patch of size 3 is held to 0.02 .. 0.1, but ends 0.025 apart give 0.01. Without such ends the
  // distance is infinite and changes nothing.
  return std::min(std::clamp(meshReso, size / 150, size / 30), nearestFoldEnds(patch) / 2.5);
}

double creasePatchTriangles(const CreasePatch& patch, double reso) {
  double area = std::abs(loopSignedArea(patch.loops[0]));
  double points = resampledPointCount(patch.loops[0], true, reso);
  for (size_t h = 1; h < patch.loops.size(); ++h) {
    area -= std::abs(loopSignedArea(patch.loops[h]));
    points += resampledPointCount(patch.loops[h], false, reso);  // kept closed
  }
  // A fold has triangles on both sides of each of its points; refined faces average about half
  // the area bound.
  for (const FoldStroke& fold : patch.folds) points += 2 * resampledPointCount(fold.points, fold.closed, reso);
  return 2 * std::max(area, 0.0) / triangleAreaBound(reso) + points;
}

bool planCreaseMeshes(const std::vector<CreasePatch>& patches, double meshReso, CreaseMeshPlan& plan,
                      std::string& problem) {
  CreaseMeshPlan made;
  for (size_t i = 0; i < patches.size(); ++i) {
    const double size = polylineExtent(patches[i].loops[0]);
    const double reso = creasePatchReso(patches[i], meshReso);
    // The clamp alone stays above this limit, so it is close fold ends that fail here, which is
    // why the message names them. The negated comparison also refuses a NaN.
    if (!(reso >= size * kFinestCreaseResoInSize)) {
      problem = "patch " + std::to_string(i) + ": folds end " + shortNumber(nearestFoldEnds(patches[i])) +
                " apart, too close to mesh a patch " + shortNumber(size) + " across";
      return false;
    }
    made.resos.push_back(reso);
    made.triangles += creasePatchTriangles(patches[i], reso);
  }
  if (!(made.triangles <= kMostImportTriangles)) {
    problem = "the pattern would take about " + roundCount(made.triangles) + " triangles to mesh, more than " +
              roundCount(kMostImportTriangles) +
              ": fewer patches, or folds whose ends lie further apart, make it lighter";
    return false;
  }
  // Assigned on success alone; after a refusal the caller's plan is as it was.
  plan = std::move(made);
  return true;
}

}  // namespace corvane
