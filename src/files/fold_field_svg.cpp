#include "files/fold_field_svg.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "analysis/streamlines.h"
#include "files/svg_writer.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/console.h"
#include "numerics/jet_colormap.h"

namespace corvane {

namespace {

std::string jetHex(int entry) {
  const Eigen::Vector3f& c = jetColorMap()[entry];
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(c.x() * 255 + 0.5f),
                static_cast<int>(c.y() * 255 + 0.5f), static_cast<int>(c.z() * 255 + 0.5f));
  return text;
}

// The picture of one sheet: its uv bounding box with a margin of two glyph lengths, y turned to
// grow downwards as SVG counts it. Both pictures of a sheet share it, so they lie on each other.
class SheetFrame {
 public:
  explicit SheetFrame(const CSheetMesh& mesh) : mesh_(mesh) {
    low_ = Vec2::Constant(std::numeric_limits<double>::max());
    high_ = -low_;
    for (auto v : mesh.vertices()) {
      low_ = low_.cwiseMin(mesh.uv(v));
      high_ = high_.cwiseMax(mesh.uv(v));
    }
    if (mesh.n_vertices() == 0) low_ = high_ = Vec2::Zero();
    glyph_ = 0.25 * (mesh.reso > 0 ? mesh.reso : 0.05 * std::max(1.0, (high_ - low_).norm()));
    margin_ = 2 * glyph_;
  }

  double glyph() const { return glyph_; }  // half the length of a fold-field glyph
  double stroke() const { return 0.2 * glyph_; }
  Vec2 at(const Vec2& p) const { return Vec2(p.x() - low_.x() + margin_, high_.y() - p.y() + margin_); }

  // A picture of the frame's size with the sheet in it, one grey polygon per face.
  SvgWriter beginPicture() const {
    const Vec2 size = high_ - low_ + Vec2::Constant(2 * margin_);
    SvgWriter svg(size.x(), size.y());
    svg.beginGroup("fill=\"none\" stroke=\"#c0c0c0\" stroke-width=\"" + svg.number(0.5 * stroke()) + "\"");
    for (auto f : mesh_.faces()) {
      Polyline corners;
      for (auto v : mesh_.fv_range(f)) corners.push_back(at(mesh_.uv(v)));
      svg.polygon(corners);
    }
    svg.endGroup();
    return svg;
  }

 private:
  const CSheetMesh& mesh_;
  Vec2 low_, high_;
  double glyph_ = 0, margin_ = 0;
};

// Writes one streamline as polylines, a new one where the jet entry of the fold angle changes; a
// segment takes the entry of the angle halfway along it.
void writeStreamline(SvgWriter& svg, const SheetFrame& frame, const Streamline& line,
                     const std::vector<double>& angles) {
  svg.beginGroup();
  size_t start = 0;
  while (start + 1 < line.points.size()) {
    const int entry = jetIndexForAngle(0.5 * (angles[start] + angles[start + 1]));
    size_t end = start + 1;
    while (end + 1 < line.points.size() && jetIndexForAngle(0.5 * (angles[end] + angles[end + 1])) == entry) ++end;
    Polyline points;
    for (size_t k = start; k <= end; ++k) points.push_back(frame.at(line.points[k]));
    svg.polyline(points, "stroke=\"" + jetHex(entry) + "\"");
    start = end;
  }
  svg.endGroup();
}

}  // namespace

bool writeFoldFieldSvg(const CSheetMesh& mesh, const SheetPatch& patch, const std::string& path) {
  const SheetFrame frame(mesh);
  SvgWriter svg = frame.beginPicture();
  svg.beginGroup("stroke-width=\"" + svg.number(frame.stroke()) + "\" stroke-linecap=\"round\"");
  for (auto v : mesh.vertices()) {
    const int i = v.idx();
    const Vec2 p = mesh.uv(v);
    const Vec2 d = i < static_cast<int>(patch.foldDir.size()) ? Vec2(frame.glyph() * patch.foldDir[i]) : Vec2::Zero();
    const double angle = i < static_cast<int>(patch.foldAngle.size()) ? patch.foldAngle[i] : 0.0;
    svg.check(angle);
    svg.line(frame.at(p - d), frame.at(p + d), "stroke=\"" + jetHex(jetIndexForAngle(angle)) + "\"");
  }
  svg.endGroup();
  return svg.save(path);
}

bool writeStreamlineSvg(const CSheetMesh& mesh, const SheetPatch& patch, const std::string& path) {
  const SheetFrame frame(mesh);
  SvgWriter svg = frame.beginPicture();
  svg.beginGroup("fill=\"none\" stroke-width=\"" + svg.number(frame.stroke()) +
                 "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"");
  int written = 0;
  std::vector<double> angles;
  for (const Streamline& line : patch.streamlines) {
    if (line.points.size() < 2 || !streamlineAngles(mesh, patch, line, angles)) continue;
    for (double angle : angles) svg.check(angle);
    writeStreamline(svg, frame, line, angles);
    ++written;
  }
  svg.endGroup();
  if (written == 0) {
    console().errf("%s: not written: no streamline leaves its seed point\n", path.c_str());
    return false;
  }
  return svg.save(path);
}

}  // namespace corvane
