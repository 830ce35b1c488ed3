// The sheets: flat in the pattern half, folded and shaded in the 3-D half.

#include <cmath>
#include <cstdint>

#include "mesh/sheet_mesh.h"
#include "numerics/jet_colormap.h"
#include "params/render_options.h"
#include "view/render_parts.h"

namespace corvane {

namespace {

Eigen::Vector3f toFloat(const OpenMesh::Vec3d& p) { return {float(p[0]), float(p[1]), float(p[2])}; }
Eigen::Vector3f toFloat(const Vec3& p) { return p.cast<float>(); }

// The uv of a vertex is its place in the pattern, so the flat sheet lies in the plane z = 0. What
// shows on top there is settled by draw order, since the batches drawn flat in this file switch
// the depth test off.
Eigen::Vector3f flatPosition(const CSheetMesh& sheet, OpenMesh::VertexHandle v) {
  const Vec2& uv = sheet.uv(v);
  return {float(uv.x()), float(uv.y()), 0.0f};
}

// Measured from the lower corner of the bounding box, then scaled by uvScale, then by `aspect` per
// axis. With uvScale 0.5, corner (2, 0), uv (4, 1) and aspect (1, 0.5), the steps give (2, 1), (1,
// 0.5) and finally (1, 0.25).
Eigen::Vector2f texCoord(const CSheetMesh& sheet, OpenMesh::VertexHandle v, const Eigen::Vector2f& aspect) {
  const Vec2 t = sheet.uvScale * (sheet.uv(v) - sheet.bboxMin.head<2>());
  return {float(t.x()) * aspect.x(), float(t.y()) * aspect.y()};
}

// Opposing normals can sum to almost nothing; a zero vector is returned then, as dividing by that
// length would give huge or NaN components.
Eigen::Vector3f normalised(const Eigen::Vector3f& n) {
  const float length = n.norm();
  return length > 1e-12f ? Eigen::Vector3f(n / length) : Eigen::Vector3f::Zero();
}

// The face's corners in halfedge order: the vertex at the end of each halfedge.
template <typename Visit>
void forEachCorner(const CSheetMesh& sheet, OpenMesh::FaceHandle f, Visit visit) {
  // Three steps are taken whatever the face, so the mesh must be triangles. The walk starts at the
  // halfedge the mesh stores for the face, and that fixes which corner is 0, 1 or 2. Tables kept
  // per corner, such as cornerSector, have to be filled in this same order.
  OpenMesh::HalfedgeHandle h = sheet.halfedge_handle(f);
  for (int corner = 0; corner < 3; ++corner, h = sheet.next_halfedge_handle(h)) visit(corner, h);
}

// An edge with a negative fold id, or one past the end of foldWidthFactors, counts as smooth. The
// comparison is strict: at threshold 0.5 a factor of 0.3 is sharp and 0.5 is not.
bool isSharpFoldEdge(const CSheetMesh& sheet, OpenMesh::EdgeHandle e, double threshold) {
  const int fold = sheet.edgeFoldId(e);
  if (fold < 0 || fold >= static_cast<int>(sheet.foldWidthFactors.size())) return false;
  return sheet.foldWidthFactors[fold] < threshold;
}

// Sum of the face normals around the corner's vertex reachable from face `h`'s face without
// crossing a sharp fold edge or the border, walking both ways round the vertex.
Eigen::Vector3f reachableFaceNormal(const CSheetMesh& sheet, OpenMesh::HalfedgeHandle incoming, double threshold) {
  const OpenMesh::FaceHandle start = sheet.face_handle(incoming);
  // Normals are added without area or angle weights, so a sliver counts as much as a large face.
  // The corner's own face is always in the sum, even with sharp edges on both sides of it.
  Eigen::Vector3f sum = toFloat(sheet.normal(start));
  // Counter-clockwise: across the edge the outgoing halfedge of this face lies on.
  const size_t degree = sheet.valence(sheet.to_vertex_handle(incoming));
  OpenMesh::HalfedgeHandle out = sheet.next_halfedge_handle(incoming);
  // `degree` bounds the walk, so it ends even if it never comes back to the start face.
  for (size_t step = 0; step < degree; ++step) {
    if (isSharpFoldEdge(sheet, sheet.edge_handle(out), threshold)) break;
    const OpenMesh::HalfedgeHandle across = sheet.opposite_halfedge_handle(out);
    const OpenMesh::FaceHandle f = sheet.face_handle(across);
    if (!f.is_valid() || f == start) break;
    sum += toFloat(sheet.normal(f));
    // `across` ends at the same vertex but belongs to the neighbouring face, so the halfedge after
    // it leaves the vertex again and lies on the next edge to test.
    out = sheet.next_halfedge_handle(across);
  }
  // The second walk leaves the start face over its other edge at this vertex, the one `incoming`
  // lies on, and so reaches faces a sharp edge or the border cut off from the first.
  OpenMesh::HalfedgeHandle in = incoming;
  for (size_t step = 0; step < degree; ++step) {
    if (isSharpFoldEdge(sheet, sheet.edge_handle(in), threshold)) break;
    const OpenMesh::HalfedgeHandle across = sheet.opposite_halfedge_handle(in);
    const OpenMesh::FaceHandle f = sheet.face_handle(across);
    if (!f.is_valid() || f == start) break;
    sum += toFloat(sheet.normal(f));
    in = sheet.prev_halfedge_handle(across);
  }
  return normalised(sum);
}

}  // namespace

bool meshModeFills(int meshMode) { return meshMode == kFlatFill || meshMode == kSmoothFill || meshMode == kSolidLine; }
// kSolidLine is in both groups: it is filled and then outlined.
bool meshModeOutlines(int meshMode) { return meshMode == kSolidLine || meshMode == kWireFrame; }

// Returns three normals per face, in face order and then corner order. drawSheet3d reads them back
// with a running counter, so every path through the visitor must push exactly one normal.
std::vector<Eigen::Vector3f> sheetCornerNormals(const CSheetMesh& sheet, const RenderOptions& options) {
  std::vector<Eigen::Vector3f> normals;
  normals.reserve(3 * sheet.n_faces());
  // cornerSector is used only when it has an entry for every face of the mesh; otherwise the
  // sector stays -1 and the corner falls back to its vertex normal.
  const bool sectorsValid = sheet.cornerSector.size() == sheet.n_faces();
  for (OpenMesh::FaceHandle f : sheet.faces()) {
    const Eigen::Vector3f faceNormal = toFloat(sheet.normal(f));
    forEachCorner(sheet, f, [&](int corner, OpenMesh::HalfedgeHandle h) {
      const OpenMesh::VertexHandle v = sheet.to_vertex_handle(h);
      if (!options.SmoothShade) return normals.push_back(faceNormal);
      const Eigen::Vector3f vertexNormal = toFloat(sheet.normal(v));
      if (!options.UseSharpNor) return normals.push_back(vertexNormal);
      const int fold = sheet.vertexFoldId(v);
      if (fold >= 0) {
        const bool sharp = fold < static_cast<int>(sheet.foldWidthFactors.size()) &&
                           options.sharpNorThres > sheet.foldWidthFactors[fold];
        // Bound for every vertex with a fold id of 0 or more, whether or not the fold is sharp, so
        // sectorNormals needs an entry at each such vertex index.
        const auto& sectors = sheet.sectorNormals[v.idx()];
        const int sector = sectorsValid ? sheet.cornerSector[f.idx()][corner] : -1;
        if (sharp && sector >= 0 && sector < static_cast<int>(sectors.size()))
          return normals.push_back(toFloat(sectors[sector]));
        return normals.push_back(vertexNormal);
      }
      // Vertices marked -2 name no single fold to look up a width or sector for, so the split is
      // found by walking the faces around the corner.
      if (fold == -2) return normals.push_back(reachableFaceNormal(sheet, h, options.sharpNorThres));
      normals.push_back(vertexNormal);
    });
  }
  return normals;
}

// An empty result means that no colour display is on, and drawSheet3d takes it as that signal.
// Otherwise there are three colours per face, in the order of sheetCornerNormals.
std::vector<Colour> sheetCornerColours(const CSheetMesh& sheet, const RenderOptions& options) {
  std::vector<Colour> colours;
  if (!options.showGaussK) return colours;
  const bool stretch = options.showStretch != 0;
  // A maxmap of 0 or more fixes the top of the scale, so that sheets can be compared; a negative
  // one uses this sheet's own maximum.
  const double top = options.maxmap >= 0 ? options.maxmap : (stretch ? sheet.vertexScalarMax : sheet.gaussKMax);
  colours.reserve(3 * sheet.n_faces());
  for (OpenMesh::FaceHandle f : sheet.faces())
    forEachCorner(sheet, f, [&](int, OpenMesh::HalfedgeHandle h) {
      const OpenMesh::VertexHandle v = sheet.to_vertex_handle(h);
      // Curvature is shown by magnitude, so a saddle and a dome of equal strength get the same
      // colour. The stretch scalar keeps its sign.
      const double value = stretch ? sheet.vertexScalar(v) : std::abs(sheet.gaussCurvature(v));
      const Eigen::Vector3f& jet = jetColorMap()[jetIndexForValue(value, top)];
      colours.emplace_back(jet.x(), jet.y(), jet.z(), 1.0f);
    });
  return colours;
}

namespace {

// Every edge of the sheet once, as index pairs of its vertices.
std::vector<std::uint32_t> edgeIndices(const CSheetMesh& sheet) {
  std::vector<std::uint32_t> indices;
  indices.reserve(2 * sheet.n_edges());
  for (OpenMesh::EdgeHandle e : sheet.edges()) {
    // Halfedge 0 exists for border edges too, so they need no special case.
    const OpenMesh::HalfedgeHandle h = sheet.halfedge_handle(e, 0);
    // These are mesh vertex indices, so they fit only a batch whose first positions follow the
    // vertex index order without gaps.
    indices.push_back(std::uint32_t(sheet.from_vertex_handle(h).idx()));
    indices.push_back(std::uint32_t(sheet.to_vertex_handle(h).idx()));
  }
  return indices;
}

// The black outlines of the triangles: every edge once, over the positions (one per vertex) of
// `vertices`.
Batch outlineBatch(const char* pass, const CSheetMesh& sheet, const Batch& vertices, size_t vertexCount) {
  Batch lines;
  lines.pass = pass;
  lines.primitive = Primitive::Lines;
  lines.style = vertices.style;
  // The filled triangles may be offset in depth; the lines keep their true depth so that they do
  // not fight with the fill they lie on.
  lines.style.polygonOffset = false;
  lines.style.texture = -1;
  lines.style.smoothLines = false;
  lines.colour = Colour(0, 0, 0, 1);
  // Only the first `vertexCount` slots are copied. drawSheet3d appends split corners after them,
  // and no edge index refers to those.
  lines.positions.assign(vertices.positions.begin(), vertices.positions.begin() + vertexCount);
  if (vertices.normals.size() >= vertexCount)
    lines.normals.assign(vertices.normals.begin(), vertices.normals.begin() + vertexCount);
  lines.indices = edgeIndices(sheet);
  return lines;
}

}  // namespace

void drawFlatSheet(Canvas& canvas, const CSheetMesh& sheet, const RenderOptions& options, bool forTexture) {
  const bool textured = options.UseTextureIn2D && options.TextureMode != 0;
  Batch triangles;
  triangles.pass = forTexture ? "pattern texture sheet" : "flat sheet";
  triangles.style.depthTest = false;
  if (textured) triangles.style.texture = options.TextureMode;
  triangles.colour = textured     ? Colour(1, 1, 1, 1)
                     : forTexture ? Colour(0.8f, 0.8f, 0.8f, 0.8f)
                                  : Colour(0.5f, 0.5f, 0.5f, 1);
  triangles.positions.reserve(sheet.n_vertices());
  for (OpenMesh::VertexHandle v : sheet.vertices()) {
    triangles.positions.push_back(flatPosition(sheet, v));
    if (textured) triangles.texCoords.push_back(texCoord(sheet, v, Eigen::Vector2f::Ones()));
  }
  triangles.indices.reserve(3 * sheet.n_faces());
  for (OpenMesh::FaceHandle f : sheet.faces())
    forEachCorner(sheet, f, [&](int, OpenMesh::HalfedgeHandle h) {
      triangles.indices.push_back(std::uint32_t(sheet.to_vertex_handle(h).idx()));
    });
  // The texture pass ends right after the fill, so a mesh mode that does not fill draws nothing in
  // it.
  if (meshModeFills(options.MeshMode)) canvas.draw(triangles);
  if (forTexture) return;

  if (options.regionId >= 0 && options.regionId < static_cast<int>(sheet.n_vertices())) {
    Batch mark;
    mark.pass = "region vertex";
    mark.primitive = Primitive::Points;
    mark.style.depthTest = false;
    mark.style.pointSize = 10;
    mark.colour = Colour(0.6f, 0, 0, 1);
    mark.positions.push_back(flatPosition(sheet, sheet.vertex_handle(options.regionId)));
    canvas.draw(mark);
  }
  if (options.showMesh && meshModeOutlines(options.MeshMode))
    canvas.draw(outlineBatch("flat sheet outline", sheet, triangles, sheet.n_vertices()));
}

void drawSheet3d(Canvas& canvas, const CSheetMesh& sheet, const RenderOptions& options) {
  Batch triangles;
  triangles.pass = "sheet";
  triangles.style.lighting = true;
  triangles.style.polygonOffset = true;
  triangles.style.twoSided = true;
  // showStroke3d takes precedence over TextureMode: it selects texture 0 and is the only case that
  // applies the sheet's own aspect factors.
  const bool textured = options.showStroke3d || options.TextureMode != 0;
  const Eigen::Vector2f aspect = options.showStroke3d
                                     ? Eigen::Vector2f(float(sheet.texAspectU), float(sheet.texAspectV))
                                     : Eigen::Vector2f::Ones();
  if (textured) triangles.style.texture = options.showStroke3d ? 0 : options.TextureMode;
  triangles.colour = textured ? Colour(1, 1, 1, 1) : Colour(0.6f, 0.7f, 0.9f, 1);
  // The inside (the pattern's back) in a darker tint of the outside; a colour display shows its
  // values on both sides.
  triangles.style.separateBack = !options.showGaussK;
  triangles.style.backColour = textured ? Colour(0.62f, 0.58f, 0.54f, 1) : Colour(0.36f, 0.38f, 0.44f, 1);

  // One slot per vertex with its vertex normal; a corner whose normal differs (faceted shading,
  // split normals at sharp folds, the face-lit colour displays) gets a slot of its own.
  const std::vector<Colour> cornerColours = sheetCornerColours(sheet, options);
  const bool faceLit = !cornerColours.empty();
  // Colour displays are lit by face normals, so the corner normals are not computed and the empty
  // vector must not be indexed.
  const std::vector<Eigen::Vector3f> shadingNormals =
      faceLit ? std::vector<Eigen::Vector3f>() : sheetCornerNormals(sheet, options);
  const size_t n = sheet.n_vertices();
  triangles.positions.reserve(n);
  triangles.normals.reserve(n);
  for (OpenMesh::VertexHandle v : sheet.vertices()) {
    triangles.positions.push_back(toFloat(sheet.point(v)));
    triangles.normals.push_back(toFloat(sheet.normal(v)));
    if (textured) triangles.texCoords.push_back(texCoord(sheet, v, aspect));
    // A placeholder that keeps the colours parallel to the positions; the face loop below
    // overwrites it.
    if (faceLit) triangles.colours.push_back(Colour::Zero());
  }
  triangles.indices.reserve(3 * sheet.n_faces());
  size_t corner = 0;
  for (OpenMesh::FaceHandle f : sheet.faces())
    forEachCorner(sheet, f, [&](int, OpenMesh::HalfedgeHandle h) {
      const int v = sheet.to_vertex_handle(h).idx();
      const Eigen::Vector3f normal = faceLit ? toFloat(sheet.normal(f)) : shadingNormals[corner];
      // The colour depends on the vertex alone, so every corner writes the same value here. It
      // must be written before a split slot copies it further down.
      if (faceLit) triangles.colours[v] = cornerColours[corner];
      ++corner;
      // Exact comparison is enough, because an unsplit corner carries the same converted vertex
      // normal. A tiny difference would only cost an extra slot.
      if (normal == triangles.normals[v]) return triangles.indices.push_back(std::uint32_t(v));
      // The index is taken before the push, so it names the slot about to be added. On a sheet of
      // 4 vertices the first split corner gets slot 4, and two faceted triangles can raise the
      // total to 4 + 6 = 10.
      triangles.indices.push_back(std::uint32_t(triangles.positions.size()));
      triangles.positions.push_back(triangles.positions[v]);
      triangles.normals.push_back(normal);
      if (textured) triangles.texCoords.push_back(triangles.texCoords[v]);
      if (faceLit) triangles.colours.push_back(triangles.colours[v]);
    });
  if (meshModeFills(options.MeshMode)) canvas.draw(triangles);
  if (options.showMesh && meshModeOutlines(options.MeshMode))
    canvas.draw(outlineBatch("sheet outline", sheet, triangles, n));
}

// Each border edge gives two consecutive points. The segments come in edge order and do not form a
// connected loop, so they must be drawn as separate lines.
std::vector<Eigen::Vector3f> sheetBorderSegments(const CSheetMesh& sheet, bool folded) {
  std::vector<Eigen::Vector3f> ends;
  auto position = [&](OpenMesh::VertexHandle v) { return folded ? toFloat(sheet.point(v)) : flatPosition(sheet, v); };
  for (OpenMesh::EdgeHandle e : sheet.edges()) {
    if (!sheet.is_boundary(e)) continue;
    const OpenMesh::HalfedgeHandle h = sheet.halfedge_handle(e, 0);
    ends.push_back(position(sheet.from_vertex_handle(h)));
    ends.push_back(position(sheet.to_vertex_handle(h)));
  }
  return ends;
}

void drawSheetBorder(Canvas& canvas, const CSheetMesh& sheet) {
  Batch lines;
  lines.pass = "sheet border";
  lines.primitive = Primitive::Lines;
  lines.style.depthTest = false;
  lines.style.lineWidth = 3;
  lines.colour = Colour(0, 0, 0.6f, 1);
  lines.positions = sheetBorderSegments(sheet, false);
  if (!lines.positions.empty()) canvas.draw(lines);
}

}  // namespace corvane
