#include "files/fold_field_svg.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "files/svg_writer.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/jet_colormap.h"

namespace corvane {

namespace {

std::string jetHex(double angle) {
  const Eigen::Vector3f& c = jetColorMap()[jetIndexForAngle(angle)];
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(c.x() * 255 + 0.5f),
                static_cast<int>(c.y() * 255 + 0.5f), static_cast<int>(c.z() * 255 + 0.5f));
  return text;
}

}  // namespace

bool writeFoldFieldSvg(const CSheetMesh& mesh, const SheetPatch& patch, const std::string& path) {
  Vec2 low = Vec2::Constant(std::numeric_limits<double>::max()), high = -low;
  for (auto v : mesh.vertices()) {
    low = low.cwiseMin(mesh.uv(v));
    high = high.cwiseMax(mesh.uv(v));
  }
  if (mesh.n_vertices() == 0) low = high = Vec2::Zero();
  const double glyph = 0.25 * (mesh.reso > 0 ? mesh.reso : 0.05 * std::max(1.0, (high - low).norm()));
  const double margin = 2 * glyph, stroke = 0.2 * glyph;
  const Vec2 size = high - low + Vec2::Constant(2 * margin);
  // y grows upwards in the design plane, downwards in SVG.
  auto at = [&](const Vec2& p) { return Vec2(p.x() - low.x() + margin, high.y() - p.y() + margin); };
  SvgWriter svg(size.x(), size.y());
  svg.beginGroup("fill=\"none\" stroke=\"#c0c0c0\" stroke-width=\"" + svg.number(0.5 * stroke) + "\"");
  for (auto f : mesh.faces()) {
    Polyline corners;
    for (auto v : mesh.fv_range(f)) corners.push_back(at(mesh.uv(v)));
    svg.polygon(corners);
  }
  svg.endGroup();
  svg.beginGroup("stroke-width=\"" + svg.number(stroke) + "\" stroke-linecap=\"round\"");
  for (auto v : mesh.vertices()) {
    const int i = v.idx();
    const Vec2 p = mesh.uv(v);
    const Vec2 d = i < static_cast<int>(patch.foldDir.size()) ? Vec2(glyph * patch.foldDir[i]) : Vec2::Zero();
    const double angle = i < static_cast<int>(patch.foldAngle.size()) ? patch.foldAngle[i] : 0.0;
    svg.check(angle);
    svg.line(at(p - d), at(p + d), "stroke=\"" + jetHex(angle) + "\"");
  }
  svg.endGroup();
  return svg.save(path);
}

}  // namespace corvane
