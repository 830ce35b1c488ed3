#include "files/fold_field_svg.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "analysis/streamlines.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/console.h"
#include "numerics/jet_colormap.h"
#include "numerics/number_text.h"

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
class SheetSvg {
 public:
  explicit SheetSvg(const CSheetMesh& mesh) : mesh_(mesh) {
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
  double x(double u) const { return u - low_.x() + margin_; }
  double y(double v) const { return high_.y() - v + margin_; }

  // The opening tag and the sheet, one grey polygon per face.
  void begin(NumberText& out) const {
    const Vec2 size = high_ - low_ + Vec2::Constant(2 * margin_);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << size.x() << ' ' << size.y() << "\">\n";
    out << "<g fill=\"none\" stroke=\"#c0c0c0\" stroke-width=\"" << 0.5 * stroke() << "\">\n";
    for (auto f : mesh_.faces()) {
      out << "<polygon points=\"";
      for (auto v : mesh_.fv_range(f)) point(out, mesh_.uv(v)) << ' ';
      out << "\"/>\n";
    }
    out << "</g>\n";
  }
  NumberText& point(NumberText& out, const Vec2& p) const { return out << x(p.x()) << ',' << y(p.y()); }
  void end(NumberText& out) const { out << "</svg>\n"; }

 private:
  const CSheetMesh& mesh_;
  Vec2 low_, high_;
  double glyph_ = 0, margin_ = 0;
};

// Writes one streamline as polylines, a new one where the jet entry of the fold angle changes; a
// segment takes the entry of the angle halfway along it.
void writeStreamline(NumberText& out, const SheetSvg& svg, const Streamline& line, const std::vector<double>& angles) {
  out << "<g>\n";
  size_t start = 0;
  while (start + 1 < line.points.size()) {
    const int entry = jetIndexForAngle(0.5 * (angles[start] + angles[start + 1]));
    size_t end = start + 1;
    while (end + 1 < line.points.size() && jetIndexForAngle(0.5 * (angles[end] + angles[end + 1])) == entry) ++end;
    out << "<polyline points=\"";
    for (size_t k = start; k <= end; ++k) svg.point(out, line.points[k]) << (k == end ? "" : " ");
    out << "\" stroke=\"" << jetHex(entry) << "\"/>\n";
    start = end;
  }
  out << "</g>\n";
}

}  // namespace

bool writeFoldFieldSvg(const CSheetMesh& mesh, const SheetPatch& patch, const std::string& path) {
  NumberText out;
  const SheetSvg svg(mesh);
  svg.begin(out);
  out << "<g stroke-width=\"" << svg.stroke() << "\" stroke-linecap=\"round\">\n";
  for (auto v : mesh.vertices()) {
    const int i = v.idx();
    const Vec2 p = mesh.uv(v);
    const Vec2 d = i < static_cast<int>(patch.foldDir.size()) ? Vec2(svg.glyph() * patch.foldDir[i]) : Vec2::Zero();
    const double angle = i < static_cast<int>(patch.foldAngle.size()) ? patch.foldAngle[i] : 0.0;
    out.check(angle);
    out << "<line x1=\"" << svg.x(p.x() - d.x()) << "\" y1=\"" << svg.y(p.y() - d.y()) << "\" x2=\""
        << svg.x(p.x() + d.x()) << "\" y2=\"" << svg.y(p.y() + d.y()) << "\" stroke=\""
        << jetHex(jetIndexForAngle(angle)) << "\"/>\n";
  }
  out << "</g>\n";
  svg.end(out);
  return saveNumberText(out, path);
}

bool writeStreamlineSvg(const CSheetMesh& mesh, const SheetPatch& patch, const std::string& path) {
  NumberText out;
  const SheetSvg svg(mesh);
  svg.begin(out);
  out << "<g fill=\"none\" stroke-width=\"" << svg.stroke()
      << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  int written = 0;
  std::vector<double> angles;
  for (const Streamline& line : patch.streamlines) {
    if (line.points.size() < 2 || !streamlineAngles(mesh, patch, line, angles)) continue;
    for (double angle : angles) out.check(angle);
    writeStreamline(out, svg, line, angles);
    ++written;
  }
  out << "</g>\n";
  svg.end(out);
  if (written == 0) {
    console().errf("%s: not written: no streamline leaves its seed point\n", path.c_str());
    return false;
  }
  return saveNumberText(out, path);
}

}  // namespace corvane
