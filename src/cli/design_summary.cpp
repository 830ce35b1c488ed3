/*
 * Builds the plain-text report on a scene and, beside it, a list of warnings. designSummary walks
 * the patches by index and writes a heading line for each, then its folds, meetings, seams and
 * corners, leaving out the parts whose mesh, folded sheet or sewing state is absent. The helpers
 * before it return finished pieces of text, and meetingsText also appends to the caller's
 * warnings, so these come out in the same patch order as the report. Angles stay in radians until
 * degreesText prints them, so the comparisons with the warning thresholds are made in radians. The
 * scene is only read.
 */
#include "cli/design_summary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fold/fold_meetings.h"
#include "fold/fold_turning.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "model/scene.h"
#include "model/sewing_state.h"
#include "numerics/angles.h"
#include "numerics/console.h"
#include "numerics/polyline_ops.h"
#include "sewing/seam_arcs.h"
#include "sewing/seam_report.h"

namespace corvane {

namespace {

// Six significant digits; what is left of a zero by rounding (below 1e-12) prints as 0.
std::string number(double value) { return formatString("%g", std::abs(value) < 1e-12 ? 0.0 : value); }

// Sums the triangles in the flat uv layout, not in the folded shape. Each adds half the absolute
// cross product of two of its edges, so its winding does not matter: edges (2, 0) and (0, 3) give
// 6 / 2 = 3.
double flatArea(const CSheetMesh& mesh) {
  double area = 0;
  for (OpenMesh::FaceHandle f : mesh.faces()) {
    const auto t = mesh.uvTriangle(f);
    const Vec2 u = t[1] - t[0], v = t[2] - t[0];
    area += std::abs(u.x() * v.y() - u.y() * v.x()) / 2;
  }
  return area;
}

// Every border loop of the mesh as its vertices in walking order.
std::vector<std::vector<OpenMesh::VertexHandle>> borderLoops(const CSheetMesh& mesh) {
  std::vector<std::vector<OpenMesh::VertexHandle>> loops;
  // Indexed by halfedge, not by vertex, so that each border halfedge ends up in exactly one loop.
  std::vector<bool> walked(mesh.n_halfedges(), false);
  for (OpenMesh::HalfedgeHandle start : mesh.halfedges()) {
    if (!mesh.is_boundary(start) || walked[start.idx()]) continue;
    std::vector<OpenMesh::VertexHandle> loop;
    // The next halfedge of a boundary halfedge is again on the boundary, so the walk stays on one
    // loop. It ends on coming back to the start, which is already marked by then.
    for (OpenMesh::HalfedgeHandle h = start; !walked[h.idx()]; h = mesh.next_halfedge_handle(h)) {
      walked[h.idx()] = true;
      loop.push_back(mesh.from_vertex_handle(h));
    }
    loops.push_back(std::move(loop));
  }
  return loops;
}

// Lists the corners of all border loops, each with its vertex index and uv position, separated by
// commas. The text begins with a space because the caller puts it straight after "corners:".
std::string cornersText(const CSheetMesh& mesh) {
  std::string text;
  // Each loop from its lowest vertex, the loops in the order of those: the list does not depend on
  // the order the mesh holds its faces in.
  auto loops = borderLoops(mesh);
  // Rotating, unlike sorting, keeps the walking order that the corner test is given: 7, 2, 5
  // becomes 2, 5, 7. A loop holds at least its starting vertex, so front() below is valid.
  for (auto& loop : loops) std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
  std::sort(loops.begin(), loops.end(), [](const auto& a, const auto& b) { return a.front() < b.front(); });
  for (const auto& loop : loops) {
    Polyline points;
    // Filled in step with the loop, so index j means the same vertex in both.
    for (OpenMesh::VertexHandle v : loop) points.push_back(mesh.uv(v));
    for (size_t j = 0; j < loop.size(); ++j)
      if (isCorner(points, static_cast<int>(j)))
        text += formatString("%s v%d (%s, %s)", text.empty() ? "" : ",", loop[j].idx(), number(points[j].x()).c_str(),
                             number(points[j].y()).c_str());
  }
  return text.empty() ? " none" : text;
}

// The border vertex of the mesh at the border point `position` of the sewing state: found by its
// place, since a re-meshed sheet numbers its vertices anew. "v?" when no vertex is there.
std::string vertexName(const CSheetMesh& mesh, const SewingState& sewing, int position) {
  if (position < 0 || position >= static_cast<int>(sewing.boundary.size())) return "v?";
  const Vec2& point = sewing.boundary[position];
  // The tolerance grows with the distance from the origin, as rounding does: 1e-9 at the origin,
  // 1e-7 for a point 99 units away.
  const int vertex = borderVertexNear(mesh, point, 1e-9 * (1 + point.norm()));
  return vertex < 0 ? "v?" : "v" + std::to_string(vertex);
}

// The end names are looked up in the mesh, but the length is measured on the sewing state's own
// border, so it is still given when an end prints as "v?".
std::string arcText(const CSheetMesh& mesh, const SewingState& sewing, const BorderArc& arc) {
  return formatString("arc %s..%s %s length %s", vertexName(mesh, sewing, arc.start).c_str(),
                      vertexName(mesh, sewing, arc.end).c_str(), arc.forward ? "forward" : "backward",
                      number(arcLength(sewing.boundary, arc)).c_str());
}

// The sheet patch of patch i once it has been folded; null before.
const SheetPatch* foldedPatch(const Scene& scene, int i) {
  // The list of sheet patches may be shorter than the list of patches and may hold null entries.
  // The pointer returned refers into the scene, which keeps ownership.
  if (i >= static_cast<int>(scene.sheetPatches.size()) || !scene.sheetPatches[i]) return nullptr;
  const SheetPatch& patch = *scene.sheetPatches[i];
  return patch.mesh && patch.solveSteps > 0 ? &patch : nullptr;
}

std::string degreesText(double radians) { return number(radians * kDegreesPerRadian); }

std::string pointText(const Vec2& p) { return "(" + number(p.x()) + ", " + number(p.y()) + ")"; }

// The lines of patch i's meetings; `warnings` receives one for each that cannot close.
std::string meetingsText(const SheetPatch& patch, int i, std::string& warnings) {
  std::string text;
  // Counts the crossings alone, so their numbers run on without gaps when closed folds lie between
  // them; a closed fold is named by its fold index instead.
  int crossing = 0;
  for (const FoldMeeting& m : patch.foldMeetings) {
    const std::string closure = "closure error " + degreesText(m.closureError) + " degrees";
    if (m.closedFold)
      text += formatString("  closed fold %d at %s", m.folds.front(), pointText(m.point).c_str());
    else
      text += formatString("  crossing %d at %s, folds %s", crossing++, pointText(m.point).c_str(),
                           foldIdList(m.folds, ", ").c_str());
    text += ": " + closure + "\n";
    // An error exactly at the threshold does not warn. The report line has already been added, so
    // the closure error is printed either way.
    if (m.closureError <= kClosureWarning) continue;
    if (m.closedFold)
      warnings += formatString("warning: closed fold %d of patch %d cannot reach its angle without stretching",
                               m.folds.front(), i);
    else
      warnings += formatString(
          "warning: folds %s of patch %d cannot reach their angles together where they meet at %s without stretching",
          foldIdList(m.folds, " and ").c_str(), i, pointText(m.point).c_str());
    warnings += " (" + closure + ")\n";
  }
  return text;
}

}  // namespace

std::string designSummary(const Scene& scene, double unitMm, std::string& warnings) {
  // The parts below only append, so text left over from an earlier call has to go first.
  warnings.clear();
  std::string text = formatString("patches: %d\n", scene.patchCount());
  for (int i = 0; i < scene.patchCount(); ++i) {
    // The first loop counts as the outline and the rest as holes, so 3 loops give 2 holes. The
    // test for empty keeps the unsigned subtraction from wrapping round.
    const size_t holes = scene.outlines[i].empty() ? 0 : scene.outlines[i].size() - 1;
    text += formatString("patch %d: %zu loops (%zu holes), %zu folds, %zu arcs", i, scene.outlines[i].size(), holes,
                         scene.folds[i].size(), scene.sewingArcs[i].size());
    const CSheetMesh* mesh = i < static_cast<int>(scene.meshes.size()) ? scene.meshes[i].get() : nullptr;
    if (mesh && mesh->n_vertices() > 0) {
      // Starting from an inverted, infinite box lets the first vertex set both corners. The check
      // for vertices above is needed, since an empty mesh would leave the infinities in the size.
      Vec2 low = Vec2::Constant(std::numeric_limits<double>::infinity()), high = -low;
      for (OpenMesh::VertexHandle v : mesh->vertices())
        low = low.cwiseMin(mesh->uv(v)), high = high.cwiseMax(mesh->uv(v));
      text += formatString("; %s x %s, area %s, %zu vertices, %zu faces", number(high.x() - low.x()).c_str(),
                           number(high.y() - low.y()).c_str(), number(flatArea(*mesh)).c_str(), mesh->n_vertices(),
                           mesh->n_faces());
    }
    text += "\n";
    const SheetPatch* folded = foldedPatch(scene, i);
    for (size_t k = 0; k < scene.folds[i].size(); ++k) {
      const FoldStroke& fold = scene.folds[i][k];
      text += formatString("  fold %zu: %s degrees, width %s, length %s%s\n", k, degreesText(fold.angle).c_str(),
                           number(fold.width).c_str(), number(polylineLength(fold.points, fold.closed)).c_str(),
                           fold.closed ? ", closed" : "");
      FoldTurning turning;
      // A fold that cannot be measured gets neither a turning line nor a warning.
      if (folded && measureFoldTurning(*folded, static_cast<int>(k), turning)) {
        text += formatString("    turning: %s / %s / %s degrees over %d places", degreesText(turning.min).c_str(),
                             degreesText(turning.median).c_str(), degreesText(turning.max).c_str(), turning.places);
        // The median the warnings go by, where it is not the one above.
        if (turning.farPlaces > 0 && turning.farPlaces < turning.places)
          text += formatString("; %s over the %d clear of other folds", degreesText(turning.farMedian).c_str(),
                               turning.farPlaces);
        text += "\n";
        // The difference is taken in absolute value, so turning too far warns as well as turning
        // too little.
        if (std::abs(turning.farMedian - fold.angle) > kTurningWarning)
          warnings += formatString("warning: fold %zu of patch %d turns %s degrees, not %s\n", k, i,
                                   degreesText(turning.farMedian).c_str(), degreesText(fold.angle).c_str());
      }
    }
    if (folded) text += meetingsText(*folded, i, warnings);
    // The scene holds a single sewing state, and its border positions are looked up in this
    // patch's mesh, so seams are listed under the selected patch only.
    if (i == scene.selectedPatch && scene.sewing && mesh) {
      const SeamReport seams = seamReport(scene, unitMm);
      for (size_t k = 0; k < scene.sewing->seams.size(); ++k) {
        const Seam& seam = scene.sewing->seams[k];
        // Skipped seams keep their number: if seam 0 is off the border, the next is still printed
        // as seam 1, which also matches the report rows below.
        if (!seamOnBorder(seam, static_cast<int>(scene.sewing->boundary.size()))) continue;
        text += formatString("  seam %zu: %s, %s\n", k, arcText(*mesh, *scene.sewing, arcA(seam)).c_str(),
                             arcText(*mesh, *scene.sewing, arcB(seam)).c_str());
        for (const SeamReportRow& row : seams.rows)
          if (row.seam == static_cast<int>(k)) text += "    " + seamRowText(row) + "\n";
      }
      // Added once, after the loop, because the report covers the seams together.
      warnings += seamMismatchWarnings(seams);
    }
    if (mesh) text += "  corners:" + cornersText(*mesh) + "\n";
  }
  return text;
}

}  // namespace corvane
