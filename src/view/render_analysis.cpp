// The analysis displays of a patch, pass by pass.

#include "view/render_analysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "analysis/field_lic.h"
#include "analysis/streamlines.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "model/workbench.h"
#include "numerics/dump_files.h"
#include "numerics/jet_colormap.h"
#include "params/render_options.h"
#include "view/render_parts.h"

namespace corvane {

namespace {

using VH = OpenMesh::VertexHandle;

Eigen::Vector3f at(const OpenMesh::Vec3d& p) { return {float(p[0]), float(p[1]), float(p[2])}; }
Eigen::Vector3f at(const Vec3& p) { return p.cast<float>(); }

// A pattern-half batch: drawn over the flat sheet, without depth test or lighting.
Batch flatBatch(const char* pass, Primitive primitive, float lineWidth = 1, float pointSize = 1) {
  Batch batch = overlayBatch(pass, primitive, Colour(1, 1, 1, 1), lineWidth);
  batch.style.pointSize = pointSize;
  return batch;
}

// Adds two positions and two colours together, which keeps the colour list as long as the position
// list, as a Batch requires. A batch filled through here must not gain positions in another way
// without colours to match.
void addSegment(Batch& batch, const Eigen::Vector3f& a, const Eigen::Vector3f& b, const Colour& colour) {
  batch.positions.insert(batch.positions.end(), {a, b});
  batch.colours.insert(batch.colours.end(), {colour, colour});
}

// The cast keeps the comparison signed; against an unsigned count, -1 would turn into a huge
// number.
bool validVertex(const CSheetMesh& sheet, int v) { return v >= 0 && v < static_cast<int>(sheet.n_vertices()); }

// The colour of the fold field's glyphs and streamlines at a fold angle: 0.9 jet, angle rule.
Colour foldFieldColour(double angle) { return jetColour(jetIndexForAngle(angle), 0.9f); }

// Fold-field glyphs: a segment along each vertex's fold direction, double-headed with
// showFoldletArrow, coloured by the vertex's fold angle.
void drawFoldGlyphs(Canvas& canvas, const CSheetMesh& sheet, const SheetPatch& patch, const RenderOptions& options) {
  // Half the length of a glyph: with axisLen 2 and reso 4 it is 2, and the segment reaches 2 to
  // each side of the vertex, 4 in all.
  const float length = float(options.axisLen * sheet.reso * 0.25);
  Batch glyphs = flatBatch("fold glyphs", Primitive::Lines);
  Batch circles = flatBatch("fold glyph circles", Primitive::Lines);
  const size_t count = std::min({sheet.n_vertices(), patch.foldDir.size(), patch.foldAngle.size()});
  for (size_t i = 0; i < count; ++i) {
    const Vec2& direction = patch.foldDir[i];
    const Vec2 d = direction.normalized();
    if (!hasFoldDirection(direction)) continue;
    const Vec2 uv = sheet.uv(VH(int(i)));
    const Vec2 n(-d.y(), d.x());
    const Colour colour = foldFieldColour(patch.foldAngle[i]);
    const float z = 0.01f;
    addSegment(glyphs, patternPoint(uv - length * d, z), patternPoint(uv + length * d, z), colour);
    if (!options.showFoldletArrow) continue;
    // One head at each end. With length 1, uv at the origin and d = (1, 0), the barbs run from (1,
    // 0) to (0.6, 0.3) and (0.6, -0.3), and the other head mirrors them from (-1, 0).
    for (const double side : {1.0, -1.0}) {
      const Vec2 tip = uv + side * length * d;
      for (const double wing : {0.3, -0.3})
        addSegment(glyphs, patternPoint(tip, z), patternPoint(uv + side * 0.6 * length * d + wing * length * n, z),
                   colour);
    }
    // The test is exact and uses the direction as stored: one that runs along the pattern's x or y
    // axis gets no circle.
    if (direction.x() != 0 && direction.y() != 0)
      for (int k = 0; k < 36; ++k) {
        const double a = 2 * std::numbers::pi * k / 36, b = 2 * std::numbers::pi * (k + 1) / 36;
        addSegment(circles, patternPoint(uv + 0.5 * length * Vec2(std::cos(a), std::sin(a)), z),
                   patternPoint(uv + 0.5 * length * Vec2(std::cos(b), std::sin(b)), z), colour);
      }
  }
  drawIfAny(canvas, glyphs);
  drawIfAny(canvas, circles);
}

// The LIC image of the fold field: one quad per image cell on the sheet (the cells of its uv box
// outside the outline are left out), grey, or with showVFrame in the jet colour of the cell's fold
// angle, blended. Nothing before the image exists.
void drawStreamlineImage(Canvas& canvas, const SheetPatch& patch, bool byAngle) {
  const FieldLic& lic = patch.lic;
  const std::vector<std::array<float, 4>> colours = licCellColours(lic, byAngle);
  if (colours.size() != size_t(FieldLic::kSize) * FieldLic::kSize) return;
  Batch image = flatBatch("streamline image", Primitive::Triangles);
  image.style.blend = true;
  image.positions.reserve(4 * colours.size());
  image.colours.reserve(4 * colours.size());
  image.indices.reserve(6 * colours.size());
  for (int x = 0; x < FieldLic::kSize; ++x)
    for (int y = 0; y < FieldLic::kSize; ++y) {
      if (!lic.onSheet(FieldLic::index(x, y))) continue;
      const auto& c = colours[FieldLic::index(x, y)];
      // Corners are not shared with neighbouring cells, because each cell has one flat colour and
      // a shared corner could hold just one of them.
      const auto first = std::uint32_t(image.positions.size());
      for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        image.positions.push_back(patternPoint(lic.origin + lic.cellSize.cwiseProduct(Vec2(x + dx, y + dy)), 0.005f));
        image.colours.emplace_back(c[0], c[1], c[2], c[3]);
      }
      // Two triangles over the corners in turn order; the second quad added starts at 4 and lists
      // 4, 5, 6 and 4, 6, 7.
      image.indices.insert(image.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
  canvas.draw(image);
}

// The traced streamlines as thin lines over the sheet, each point in the colour of the fold angle
// there. A streamline of one point, or one traced on another sheet, draws nothing.
void drawTracedStreamlines(Canvas& canvas, const CSheetMesh& sheet, const SheetPatch& patch) {
  Batch lines = flatBatch("streamlines", Primitive::Lines);
  std::vector<double> angles;
  for (const Streamline& line : patch.streamlines) {
    // The length test comes first, so a line of one point does not reach streamlineAngles; false
    // from that call skips the line.
    if (line.points.size() < 2 || !streamlineAngles(sheet, patch, line, angles)) continue;
    // n points give n - 1 separate segments, with inner points added twice: 4 points make 3
    // segments and 6 positions. Separate segments let all streamlines share one batch without a
    // stroke joining one to the next.
    for (size_t k = 0; k + 1 < line.points.size(); ++k) {
      lines.positions.insert(lines.positions.end(),
                             {patternPoint(line.points[k], 0.01f), patternPoint(line.points[k + 1], 0.01f)});
      lines.colours.insert(lines.colours.end(), {foldFieldColour(angles[k]), foldFieldColour(angles[k + 1])});
    }
  }
  drawIfAny(canvas, lines);
}

// Every face in the jet colours of its corners' fold angles.
void drawAngleField(Canvas& canvas, const CSheetMesh& sheet, const SheetPatch& patch) {
  Batch field = flatBatch("angle field", Primitive::Triangles);
  for (OpenMesh::FaceHandle f : sheet.faces())
    for (VH v : sheet.fv_range(f)) {
      field.positions.push_back(patternPoint(sheet.uv(v)));
      // A vertex past the end of foldAngle is coloured as angle 0.
      const double angle = v.idx() < static_cast<int>(patch.foldAngle.size()) ? patch.foldAngle[v.idx()] : 0;
      field.colours.push_back(jetColour(jetIndexForAngle(angle)));
    }
  drawIfAny(canvas, field);
}

// The diffusion stencil of vertex regionId: itself large and white, its neighbours by weight.
void drawDiffusionStencil(Canvas& canvas, const CSheetMesh& sheet, const SheetPatch& patch, int vertex) {
  if (!validVertex(sheet, vertex) || vertex >= static_cast<int>(patch.diffusionWeights.size())) return;
  const auto& neighbours = patch.diffusionNeighbours[vertex];
  const auto& weights = patch.diffusionWeights[vertex];
  if (weights.empty() || neighbours.size() != weights.size()) return;
  // The colour scale includes the vertex's own weight: with 0.5 for itself and 0.25 for a
  // neighbour, the neighbour is coloured as 0.25 out of 0.5.
  const double largest = *std::max_element(weights.begin(), weights.end());
  Batch centre = flatBatch("diffusion stencil centre", Primitive::Points, 1, 24);
  Batch others = flatBatch("diffusion stencil", Primitive::Points, 1, 8);
  for (size_t k = 0; k < neighbours.size(); ++k) {
    if (!validVertex(sheet, neighbours[k])) continue;
    const Eigen::Vector3f p = patternPoint(sheet.uv(VH(neighbours[k])));
    if (neighbours[k] == vertex) {
      centre.positions.push_back(p);
      centre.colours.push_back(Colour(1, 1, 1, 1));
    } else {
      others.positions.push_back(p);
      others.colours.push_back(jetColour(jetIndexForValue(weights[k], largest)));
    }
  }
  drawIfAny(canvas, centre);
  drawIfAny(canvas, others);
}

// The principal direction of larger curvature at a vertex worth showing, with its jet entry.
struct PrincipalMark {
  Vec3 direction;
  int colour;
};

// Picks the direction whose curvature is larger in absolute value, the first on a tie, and grades
// it by how far the two differ. On false the direction is not written, though the colour may have
// been, so a mark is usable after true alone.
bool principalMark(const CCurvature& c, const RenderOptions& options, PrincipalMark& mark) {
  const bool firstLarger = std::abs(c.k1) >= std::abs(c.k2);
  const double large = std::abs(firstLarger ? c.k1 : c.k2), small = std::abs(firstLarger ? c.k2 : c.k1);
  // The zero test matters when FlatCurvThres is 0 or less: it keeps the division below from being
  // 0 / 0.
  if (large < options.FlatCurvThres || large == 0) return false;
  // Runs from 0 for two equal magnitudes to 1 - 1/e, about 0.632, when the smaller is 0.
  // Curvatures 4 and -1 give the ratio 0.25 and w = 1 - exp(-0.75), about 0.53.
  const double w = 1 - std::exp(small / large - 1);
  mark.colour = jetIndexForValue(w, 1);
  // prinDirLvl is a jet entry, not a curvature: the mark is dropped when its colour lies below it.
  if (mark.colour < options.prinDirLvl) return false;
  mark.direction = firstLarger ? c.d1 : c.d2;
  return true;
}

void drawPrincipalDirections(Canvas& canvas, const CSheetMesh& sheet, const SheetPatch& patch,
                             const RenderOptions& options, bool flat) {
  const double half = options.axisLen * sheet.reso / 2;
  Batch lines = flatBatch(flat ? "principal directions" : "principal directions 3d", Primitive::Lines);
  lines.style.depthTest = !flat;
  for (VH v : sheet.vertices()) {
    PrincipalMark mark;
    if (!principalMark(sheet.curvature(v), options, mark)) continue;
    if (flat) {
      if (v.idx() >= static_cast<int>(patch.vertexFrames.size())) continue;
      const VertexFrame& frame = patch.vertexFrames[v.idx()];
      // The components along t1 and t2 serve as pattern x and y, which carries the 3-D direction
      // back onto the flat sheet; a part along the normal drops out. A direction 0.6 t1 + 0.8 t2
      // in an orthonormal frame becomes (0.6, 0.8).
      const Vec2 d(mark.direction.dot(frame.t1), mark.direction.dot(frame.t2));
      const Vec2 uv = sheet.uv(v);
      addSegment(lines, patternPoint(uv - half * d), patternPoint(uv + half * d), jetColour(mark.colour));
    } else {
      const Vec3 p(sheet.point(v)[0], sheet.point(v)[1], sheet.point(v)[2]);
      addSegment(lines, at(Vec3(p - half * mark.direction)), at(Vec3(p + half * mark.direction)),
                 jetColour(mark.colour));
    }
  }
  drawIfAny(canvas, lines);
}

// Sew groups: a dashed black line through each group's vertices, an X at each of them.
void drawSewGroups(Canvas& canvas, const CSheetMesh& sheet, const SheetPatch& patch) {
  Batch dashes = flatBatch("sew groups", Primitive::Lines);
  dashes.colour = Colour(0, 0, 0, 1);
  dashes.style.stipplePattern = 0xF0F0;
  Batch crosses = flatBatch("sew group marks", Primitive::Lines, 3);
  crosses.colour = Colour(0, 0, 0, 1);
  // Offset in x and in y that makes each arm of the X about reso / 4 long: for reso 4, g is 0.7071
  // and the arm sqrt(2) * 0.7071, about 1.
  const double g = 0.7071 * sheet.reso / 4;
  for (const SewGroup& group : patch.sewGroups) {
    // Invalid ids are dropped before the line is laid, so the neighbours of a dropped vertex are
    // joined directly.
    std::vector<Vec2> points;
    for (int v : group.vertices)
      if (validVertex(sheet, v)) points.push_back(sheet.uv(VH(v)));
    // Three or more points close into a loop, so 4 points give 4 segments, the last from point 3
    // back to point 0. Two points give one segment, as a loop would lay the same dashes twice, and
    // a single point gives none.
    const size_t segments = points.size() >= 3 ? points.size() : points.size() == 2 ? 1 : 0;
    for (size_t k = 0; k < segments; ++k)
      dashes.positions.insert(dashes.positions.end(),
                              {patternPoint(points[k]), patternPoint(points[(k + 1) % points.size()])});
    for (const Vec2& p : points)
      crosses.positions.insert(crosses.positions.end(), {patternPoint(p + Vec2(g, g)), patternPoint(p - Vec2(g, g)),
                                                         patternPoint(p + Vec2(-g, g)), patternPoint(p + Vec2(g, -g))});
  }
  drawIfAny(canvas, dashes);
  drawIfAny(canvas, crosses);
}

void drawVertexMarkers(Canvas& canvas, const CSheetMesh& sheet) {
  Batch dots = flatBatch("vertex markers", Primitive::Points, 1, 10);
  for (VH v : sheet.vertices()) {
    dots.positions.push_back(patternPoint(sheet.uv(v)));
    dots.colours.push_back(sheet.vertexFoldId(v) != -1 ? Colour(0, 0, 0, 1) : Colour(0, 0.7f, 0, 1));
  }
  drawIfAny(canvas, dots);
}

// Whether the edges around a vertex carry more than one fold.
bool onSeveralFolds(const CSheetMesh& sheet, VH v) {
  // Negative ids are edges without a fold and do not count: around a vertex with ids -1, 2, 2 the
  // answer is false, with -1, 2, 5 it is true as soon as 5 is met.
  int first = -1;
  for (OpenMesh::EdgeHandle e : sheet.ve_range(v)) {
    const int fold = sheet.edgeFoldId(e);
    if (fold < 0) continue;
    if (first >= 0 && fold != first) return true;
    first = fold;
  }
  return false;
}

void drawFoldEdges3d(Canvas& canvas, const CSheetMesh& sheet, const SheetPatch& patch) {
  Batch edges;
  edges.pass = "fold edges 3d";
  edges.primitive = Primitive::Lines;
  edges.style.blend = true;
  edges.style.lineWidth = 7;
  for (OpenMesh::EdgeHandle e : sheet.edges()) {
    const int fold = sheet.edgeFoldId(e);
    if (fold == -1) continue;
    const auto h = sheet.halfedge_handle(e, 0);
    const VH from = sheet.from_vertex_handle(h), to = sheet.to_vertex_handle(h);
    const bool selected =
        std::find(patch.selectedFolds.begin(), patch.selectedFolds.end(), fold) != patch.selectedFolds.end();
    // Where several folds meet, the vertex has one angle for all of them, so the edge takes its
    // colour from the other end. When both ends are such meeting points, from is used all the
    // same.
    const VH coloured = onSeveralFolds(sheet, to) ? from : to;
    const double angle =
        coloured.idx() < static_cast<int>(patch.foldAngle.size()) ? patch.foldAngle[coloured.idx()] : 0;
    addSegment(edges, at(sheet.point(from)), at(sheet.point(to)),
               selected ? Colour(0, 0, 0, 1) : jetColour(jetIndexForAngle(angle), 1, 0.3f));
  }
  drawIfAny(canvas, edges);
}

// The triangles of one fold stencil: (0, 1, 2) with a left vertex, (1, 0, 3) with a right one.
void addStencilTriangles(Batch& batch, const FoldTarget& stencil) {
  // The right triangle runs from 1 to 0, against the left one, so both wind the same way across
  // their shared edge. A negative id means that there is no vertex on that side, and its point is
  // not read.
  if (stencil.ids[2] >= 0)
    batch.positions.insert(batch.positions.end(),
                           {at(stencil.points[0]), at(stencil.points[1]), at(stencil.points[2])});
  if (stencil.ids[3] >= 0)
    batch.positions.insert(batch.positions.end(),
                           {at(stencil.points[1]), at(stencil.points[0]), at(stencil.points[3])});
}

// A region that is a valid index shows that one stencil, -2 shows those leading off a fold, and
// other values draw nothing.
void drawFoldStencils(Canvas& canvas, const CSheetMesh& sheet, const SheetPatch& patch, int region) {
  const auto& stencils = patch.foldTargets;
  Batch triangles;
  triangles.pass = "fold stencils";
  triangles.style.blend = true;
  if (region >= 0 && region < static_cast<int>(stencils.size())) {
    const FoldTarget& stencil = stencils[region];
    triangles.colour = Colour(0, 1, 0, 0.2f);
    addStencilTriangles(triangles, stencil);
    drawIfAny(canvas, triangles);
    if (!validVertex(sheet, stencil.ids[0]) || !validVertex(sheet, stencil.ids[1])) return;
    Batch edge;
    edge.pass = "fold stencil edge";
    edge.primitive = Primitive::Lines;
    edge.style.blend = true;
    edge.style.lineWidth = 5;
    edge.positions = {patternPoint(sheet.uv(VH(stencil.ids[0]))), patternPoint(sheet.uv(VH(stencil.ids[1])))};
    // Red marks vertex 0 and blue vertex 1, so the direction of the edge can be read off.
    edge.colours = {Colour(1, 0, 0, 1), Colour(0, 0, 1, 1)};
    drawIfAny(canvas, edge);
    return;
  }
  if (region != -2) return;
  Batch outlines;
  outlines.pass = "fold stencil outlines";
  outlines.primitive = Primitive::Lines;
  outlines.colour = Colour(0, 0, 0, 1);
  triangles.colour = Colour(0, 1, 0, 0.9f);
  for (const FoldTarget& stencil : stencils) {
    if (!validVertex(sheet, stencil.ids[0]) || !validVertex(sheet, stencil.ids[1])) continue;
    const bool firstOnFold = sheet.vertexFoldId(VH(stencil.ids[0])) != -1;
    const bool secondOnFold = sheet.vertexFoldId(VH(stencil.ids[1])) != -1;
    // Keeps stencils whose edge has exactly one end on a fold; edges with both ends or neither on
    // one are left out.
    if (firstOnFold == secondOnFold) continue;
    addStencilTriangles(triangles, stencil);
    // The shared edge, then two sides for each opposite vertex present: a complete stencil gives 5
    // segments, 10 positions.
    outlines.positions.insert(outlines.positions.end(), {at(stencil.points[0]), at(stencil.points[1])});
    for (int opposite : {2, 3})
      if (stencil.ids[opposite] >= 0)
        outlines.positions.insert(outlines.positions.end(), {at(stencil.points[0]), at(stencil.points[opposite]),
                                                             at(stencil.points[1]), at(stencil.points[opposite])});
  }
  drawIfAny(canvas, triangles);
  drawIfAny(canvas, outlines);
}

void drawVertexFrames(Canvas& canvas, const CSheetMesh& sheet, const SheetPatch& patch, double axisLength) {
  Batch frames;
  frames.pass = "vertex frames";
  frames.primitive = Primitive::Lines;
  frames.style.lineWidth = 3;
  const size_t count = std::min(sheet.n_vertices(), patch.vertexFrames.size());
  for (size_t i = 0; i < count; ++i) {
    const VertexFrame& frame = patch.vertexFrames[i];
    const OpenMesh::Vec3d& q = sheet.point(VH(int(i)));
    const Vec3 p(q[0], q[1], q[2]);
    addSegment(frames, at(p), at(Vec3(p + axisLength * frame.t1)), Colour(1, 0, 0, 1));
    addSegment(frames, at(p), at(Vec3(p + axisLength * frame.t2)), Colour(0, 1, 0, 1));
    addSegment(frames, at(p), at(Vec3(p + axisLength * frame.n)), Colour(0, 0, 1, 1));
  }
  drawIfAny(canvas, frames);
}

void drawBorder3d(Canvas& canvas, const CSheetMesh& sheet) {
  Batch border;
  border.pass = "border 3d";
  border.primitive = Primitive::Lines;
  border.style.lineWidth = 2;
  border.colour = Colour(0, 0, 1, 1);
  border.positions = sheetBorderSegments(sheet, true);
  drawIfAny(canvas, border);
}

}  // namespace

// Has to run before drawing, because drawStreamlineImage takes a const patch and shows whatever
// image the patch holds. It does nothing unless the options would show that image.
void prepareStreamlineImages(Workbench& workbench, const std::string& dumpName) {
  const RenderOptions& options = workbench.renderOptions;
  if (!options.showFoldlet || options.showStreamline != kStreamlineImage || !workbench.scene) return;
  for (const auto& patch : workbench.scene->sheetPatches) {
    if (!patch || patch->streamlinesValid || !patch->mesh) continue;
    const size_t vertices = patch->mesh->n_vertices();
    // Computing is stricter than drawing: the glyphs make do with short lists, but here there must
    // be exactly one direction and one angle for each vertex, and at least one face.
    if (patch->mesh->n_faces() == 0 || patch->foldDir.size() != vertices || patch->foldAngle.size() != vertices)
      continue;
    computeFieldLic(*patch, dumpFilePath(workbench.dumpFolder, dumpName));
  }
}

// The fold field appears in one form at a time, in the order of preference image, lines, angle
// field, glyphs. These passes draw without depth test, so their order decides what lies on top,
// with the vertex markers last.
void drawPatternExtras(Canvas& canvas, const CSheetMesh& sheet, const SheetPatch& patch, const RenderOptions& options) {
  if (options.showFoldlet) {
    if (options.showStreamline == kStreamlineImage) {
      // showVFrame has a second use here, colouring the image by angle; in the 3-D half it turns
      // on the vertex frames.
      drawStreamlineImage(canvas, patch, options.showVFrame != 0);
    } else if (options.showStreamline == kStreamlineLines) {
      drawTracedStreamlines(canvas, sheet, patch);
    } else if (options.showAngleField) {
      drawAngleField(canvas, sheet, patch);
    } else {
      drawFoldGlyphs(canvas, sheet, patch, options);
    }
    if (options.showTargetShp && validVertex(sheet, sheet.centerVertex)) {
      Batch centre = flatBatch("centre vertex", Primitive::Points, 1, 5);
      centre.colour = Colour(1, 0.3f, 1, 1);
      centre.positions = {patternPoint(sheet.uv(VH(sheet.centerVertex)))};
      drawIfAny(canvas, centre);
    }
  }
  if (options.showAnisoRegion) drawDiffusionStencil(canvas, sheet, patch, options.regionId);
  if (options.showPrinciDir) drawPrincipalDirections(canvas, sheet, patch, options, true);
  if (options.showSew) drawSewGroups(canvas, sheet, patch);
  if (options.showTargetShp) drawVertexMarkers(canvas, sheet);
}

void drawSheetExtras3d(Canvas& canvas, const CSheetMesh& sheet, const SheetPatch& patch, const RenderOptions& options) {
  if (options.showFoldHint && !options.showStroke3d) drawFoldEdges3d(canvas, sheet, patch);
  // regionId is read here as a stencil index or -2, and in the pattern half as a vertex id.
  if (options.showLocalFolds) drawFoldStencils(canvas, sheet, patch, options.regionId);
  if (options.showVFrame) drawVertexFrames(canvas, sheet, patch, options.axisLen);
  if (options.showSeed && validVertex(sheet, sheet.centerVertex)) {
    Batch seed;
    seed.pass = "seed";
    seed.style.lighting = true;
    appendSphere(seed, at(sheet.point(VH(sheet.centerVertex))), float(sheet.reso / 2), Colour(0.8f, 0.8f, 0, 1));
    canvas.draw(seed);
  }
  if (options.showPrinciDir) drawPrincipalDirections(canvas, sheet, patch, options, false);
  if (options.showBorder3d) drawBorder3d(canvas, sheet);
}

bool showsFoldCheck(const RenderOptions& options) { return options.foldCheckA != -1 || options.foldCheckT != -1; }

// Draws a unit disc folded along the diameter in direction a, each half raised by tau out of the
// plane z = 0. In crease coordinates a rim point is (cos s, cos tau sin s, sin tau |sin s|), which
// is then turned by alpha about z.
void drawFoldCheckFigure(Canvas& canvas, const RenderOptions& options) {
  const double alpha = options.foldCheckA * std::numbers::pi / 180, tau = options.foldCheckT * std::numbers::pi / 180;
  const Vec2 a(std::cos(alpha), std::sin(alpha));
  // The angle runs along the rim from a. For alpha 0 and tau 60, 90 degrees gives (0, 0.5, 0.866)
  // and 270 gives (0, -0.5, 0.866): the absolute value lifts both halves to the same side. With
  // tau 0 the disc stays flat.
  auto point = [&](double degrees) {
    const double s = degrees * std::numbers::pi / 180;
    return Eigen::Vector3f(float(std::cos(s) * a.x() - std::cos(tau) * std::sin(s) * a.y()),
                           float(std::cos(tau) * std::sin(s) * a.x() + std::cos(s) * a.y()),
                           float(std::sin(tau) * std::abs(std::sin(s))));
  };
  for (int half = 0; half < 2; ++half) {
    Batch fan;
    fan.pass = "fold check";
    fan.primitive = Primitive::TriangleFan;
    fan.style.lighting = true;
    fan.style.twoSided = true;
    fan.style.polygonOffset = true;  // the axis on the crease stays in front
    fan.colour = Colour(0.7f, 0.8f, 0.8f, 1);
    fan.positions.push_back(Eigen::Vector3f::Zero());
    for (int k = 0; k <= 60; ++k) fan.positions.push_back(point(180 * half + 3 * k));
    // Ends the second half exactly on the crease point a, where the cosine and sine of a full turn
    // could be off by rounding.
    if (half == 1) fan.positions.push_back(Eigen::Vector3f(float(a.x()), float(a.y()), 0));
    const Eigen::Vector3f normal(0, float(-std::cos(tau)), float(half == 0 ? std::sin(tau) : -std::sin(tau)));
    // Filled once the last position is in, since there must be as many normals as positions.
    fan.normals.assign(fan.positions.size(), normal);
    drawIfAny(canvas, fan);
  }
  Batch axis;
  axis.pass = "fold check axis";
  axis.primitive = Primitive::Lines;
  axis.style.lineWidth = 4;
  axis.colour = Colour(0, 0, 0, 1);
  axis.positions = {Eigen::Vector3f(float(a.x()), float(a.y()), 0), Eigen::Vector3f(float(-a.x()), float(-a.y()), 0)};
  drawIfAny(canvas, axis);
}

}  // namespace corvane
