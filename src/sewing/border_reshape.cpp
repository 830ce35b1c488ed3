/*
 * Evens out the arc lengths of each seam in two stages that share the sewing state. The weights
 * come first, as a length factor per border edge; the reshaping then turns them into one linear
 * equation per edge and solves for the new points by least squares. The boundary is written only
 * after both coordinates are solved.
 */
#include "sewing/border_reshape.h"

#include <cmath>
#include <vector>

#include "numerics/console.h"
#include "numerics/linear_solver.h"
#include "numerics/number_text.h"
#include "numerics/sparse_conversion.h"
#include "sewing/seam_arcs.h"

namespace corvane {

namespace {

void setArcWeights(std::vector<double>& weights, const BorderArc& arc, double weight) {
  // There is one weight per edge and as many edges as points, so this is also the border's point
  // count.
  const int n = static_cast<int>(weights.size());
  for (int k = 0, steps = arcSteps(arc, n); k < steps; ++k)
    weights[arcEdgeFrom(arc, arcPosition(arc, k, n), n)] = weight;
}

// Dense rows of the reshaping equations, one per edge (the edge from n-1 to 0 first): n-1 variable
// coefficients, then the x and y constants.
std::vector<std::vector<double>> reshapeEquations(const SewingState& state) {
  const Polyline& p = state.boundary;
  const int n = static_cast<int>(p.size());
  const int fixed = n - 1;
  std::vector<std::vector<double>> rows;
  for (int r = 0; r < n; ++r) {
    const int j = (r + n - 1) % n;  // row 0 is edge n-1
    const int k = (j + 1) % n;
    std::vector<double> row(n + 1, 0.0);
    // Moved to the left side, the wanted edge vector becomes a negative constant.
    Vec2 constant = -state.edgeWeights[j] * (p[k] - p[j]);
    // The last point is known, so its position goes into the constant; column n-1 holds the x
    // constant, not a variable. Pinning it also fixes the translation, which edge differences
    // alone leave open. With n = 4, row 0 is edge 3 to 0: +1 in column 0 and -p[3] in the
    // constant.
    if (k == fixed)
      constant += p[fixed];
    else
      row[k] += 1;
    if (j == fixed)
      constant -= p[fixed];
    else
      row[j] -= 1;
    row[n - 1] = constant.x();
    row[n] = constant.y();
    rows.push_back(std::move(row));
  }
  return rows;
}

void writeEquations(const std::vector<std::vector<double>>& rows, const std::string& path) {
  NumberText out;
  for (const auto& row : rows) {
    for (double value : row) out << value << ' ';
    out << '\n';
  }
  saveNumberText(out, path);
}

// The equations as columns (rows 0 .. n-2 coefficients, rows n-1 and n the constants), the form
// normalEquations2 takes.
SparseMatrix equationColumns(const std::vector<std::vector<double>>& rows) {
  const int equations = static_cast<int>(rows.size());
  std::vector<Eigen::Triplet<double>> entries;
  for (int c = 0; c < equations; ++c)
    for (int r = 0; r < static_cast<int>(rows[c].size()); ++r)
      if (rows[c][r] != 0) entries.emplace_back(r, c, rows[c][r]);
  SparseMatrix columns(static_cast<int>(rows.front().size()), equations);
  columns.setFromTriplets(entries.begin(), entries.end());
  return columns;
}

}  // namespace

void computeEdgeWeights(SewingState& state) {
  const int n = static_cast<int>(state.boundary.size());
  state.edgeWeights.assign(n, 1.0);
  for (size_t i = 0; i < state.seams.size(); ++i) {
    const Seam& seam = state.seams[i];
    const double lengthA = arcLength(state.boundary, arcA(seam));
    const double lengthB = arcLength(state.boundary, arcB(seam));
    // Guards the division below; written as a negation, it also catches NaN lengths.
    if (!(lengthA > 0 && lengthB > 0)) {
      console().errf("seam %d has an arc of no length; its edges keep their length\n", static_cast<int>(i));
      continue;
    }
    // Lengths 4 and 1 give s = 2: arc A is scaled by 1/2 and arc B by 2, so both aim at length 2.
    const double s = std::sqrt(lengthA / lengthB);
    setArcWeights(state.edgeWeights, arcB(seam), s);
    // Arc A is written last, so an edge lying in both arcs of one seam keeps 1 / s.
    setArcWeights(state.edgeWeights, arcA(seam), 1 / s);
  }
}

bool reshapeBorder(SewingState& state, const std::string& matrixFile) {
  const auto rows = reshapeEquations(state);
  if (!matrixFile.empty()) writeEquations(rows, matrixFile);

  SparseMatrix normal;
  Eigen::VectorXd rhsX, rhsY;
  if (!normalEquations2(equationColumns(rows), normal, rhsX, rhsY)) return false;
  const CcsArrays lower = lowerCcs(normal);
  LinearSolver solver;
  // x and y have the same coefficients and differ only in the right-hand side, so one
  // factorisation serves both solves.
  if (!solver.factor(lower.colStarts, lower.rowIndices, lower.values)) return false;
  Eigen::VectorXd x, y;
  if (!solver.solve(rhsX, x) || !solver.solve(rhsY, y)) return false;
  // The solution has no entry for point n-1, which therefore keeps its place.
  for (int i = 0; i < static_cast<int>(x.size()); ++i) state.boundary[i] = Vec2(x[i], y[i]);
  return true;
}

}  // namespace corvane
