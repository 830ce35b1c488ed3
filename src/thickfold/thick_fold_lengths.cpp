// Segment lengths of a thick fold, its face layout and its cross-section path.

#include <Eigen/SparseCore>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "thickfold/thick_fold.h"
#include "numerics/console.h"
#include "numerics/linear_solver.h"
#include "numerics/sparse_conversion.h"

namespace corvane {

namespace {

// The extra length, in thicknesses, that fold `fold` adds at the level above segment `segment`:
// a fold bending toward the segment's upper face shortens it, one bending away lengthens it.
double foldContribution(const std::vector<bool>& sides, int segment, int fold) {
  const bool set = sides[fold];
  if (segment % 2 == 0) return set ? -1 : 1;
  return set ? 1 : -1;
}

Vec2 turned(double degrees, const Vec2& v) {
  const double radians = degrees * std::numbers::pi / 180;
  const double c = std::cos(radians), s = std::sin(radians);
  return Vec2(c * v.x() - s * v.y(), s * v.x() + c * v.y());
}

}  // namespace

// Least squares of x0 = 0 and x_i - x_{i-1} = s_i; exactly determined, so x_i is the running sum.
bool ThickFold::solveLevelOffsets() {
  const int n = segmentCount();
  foldSide = thickFoldSides(order);
  levelOffset.assign(n, 0.0);
  // One column per equation: the coefficients over x_0 .. x_{n-1}, then the constant.
  std::vector<Eigen::Triplet<double, int>> entries = {{0, 0, 1.0}};
  for (int i = 1; i < n; ++i) {
    const int w = levelSegment[i - 1];
    double step = 0;
    if (w > 0) step += foldContribution(foldSide, w, w - 1);
    if (w < n - 1) step += foldContribution(foldSide, w, w);
    entries.emplace_back(i, i, 1.0);
    entries.emplace_back(i - 1, i, -1.0);
    if (step != 0) entries.emplace_back(n, i, -step);
  }
  SparseMatrix equations(n + 1, n);
  equations.setFromTriplets(entries.begin(), entries.end());
  NormalEquations normal;
  if (!normalEquations(equations, 1, normal)) return false;
  const CcsArrays lower = lowerCcs(normal.matrix);
  LinearSolver solver;
  Eigen::VectorXd x;
  if (!solver.factor(lower.colStarts, lower.rowIndices, lower.values) || !solver.solve(normal.rhs.col(0), x))
    return false;
  for (int i = 0; i < n; ++i) levelOffset[i] = x[i];
  foldCount = 2 * (n - 1);
  for (int k = 0; k + 1 < n; ++k) foldCount += std::abs(order[k + 1] - order[k]);
  offsetSum = x.sum();
  return true;
}

bool ThickFold::solveLengths() {
  const int n = segmentCount();
  levelSegment.assign(n, 0);
  for (int k = 0; k < n; ++k) levelSegment[order[k]] = k;
  if (n == 0) {
    segLength.clear();
    layout = ThickFoldLayout{};
    return true;
  }
  if (dirty) {
    if (!solveLevelOffsets()) return false;
    dirty = false;
  }
  const double t = thickness;
  const double base = (length - (foldCount + offsetSum) * t) / n;
  segLength.assign(n + 1, base);
  for (int i = 1; i < n; ++i) segLength[i] = levelOffset[i] * t + base;
  if (*std::min_element(segLength.begin(), segLength.end()) < 0 || !std::isfinite(base)) {
    segLength.assign(n + 1, length / n);
    console().out(formatString("no solution: length=%g, thickness=%g\n", length, thickness));
    return false;
  }
  layOutFaces();
  traceCrossSection();
  return true;
}

// Each fold bends around the layers between its two segments: its outer face runs the enclosed
// height plus one thickness, its inner face one thickness less, set back by two thicknesses.
void ThickFold::layOutFaces() {
  const int n = segmentCount();
  const double t = thickness;
  layout.surfaceA.assign(n, ArcInterval{});
  layout.surfaceB.assign(n, ArcInterval{});
  layout.arcA.assign(n - 1, ArcInterval{});
  layout.arcB.assign(n - 1, ArcInterval{});
  auto& A = layout.surfaceA;
  auto& B = layout.surfaceB;
  A[0] = {0, segLength[order[0] + 1]};
  B[0] = {0, segLength[order[0]]};
  for (int k = 0; k + 1 < n; ++k) {
    const double enclosed = std::abs(order[k + 1] - order[k]) * t;
    ArcInterval& arcA = layout.arcA[k];
    ArcInterval& arcB = layout.arcB[k];
    const int j = k + 1;
    if (!foldSide[k]) {
      arcA = {A[k].end, A[k].end + enclosed + t};
      arcB = {B[k].end + 2 * t, B[k].end + 2 * t + enclosed - t};
      A[j].start = arcA.end;
      B[j].start = arcB.end + 2 * t;
    } else {
      arcA = {A[k].end + 2 * t, A[k].end + 2 * t + enclosed - t};
      arcB = {B[k].end, B[k].end + enclosed + t};
      A[j].start = arcA.end + 2 * t;
      B[j].start = arcB.end;
    }
    // Odd segments run backwards, upside down: their face A is the lower one.
    const double lower = segLength[order[j]], upper = segLength[order[j] + 1];
    A[j].end = A[j].start + (j % 2 == 0 ? upper : lower);
    B[j].end = B[j].start + (j % 2 == 0 ? lower : upper);
  }
}

// Two quarter turns per fold about the fold's outer face: counter-clockwise about face B (y = 0 in
// the segment's frame) when the fold's side is set, clockwise about face A (y = t) otherwise.
void ThickFold::traceCrossSection() {
  const int n = segmentCount();
  layout.hingePoints.clear();
  layout.hingeAngles.clear();
  layout.rodPoints.clear();
  Vec2 rod = Vec2::Zero();
  double angle = 0;
  for (int k = 0; k + 1 < n; ++k) {
    const bool counterClockwise = foldSide[k];
    const ArcInterval& arc = counterClockwise ? layout.arcB[k] : layout.arcA[k];
    const double across = counterClockwise ? 0 : thickness;
    const double turn = counterClockwise ? 90 : -90;
    for (double position : {arc.start, arc.end}) {
      const Vec2 local(position, across);
      const Vec2 hinge = rod + turned(angle, local);
      angle += turn;
      rod = hinge - turned(angle, local);
      layout.hingePoints.push_back(hinge);
      layout.hingeAngles.push_back(angle);
      layout.rodPoints.push_back(rod);
    }
  }
}

}  // namespace corvane
