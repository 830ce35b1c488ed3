#include <string>

#include "cutfiles/cut_files.h"
#include "files/svg_writer.h"

namespace corvane {

namespace {

// How each layer is drawn: cut and notches solid, the sew line dashed, mountain folds dash-dotted
// red, valley folds dashed blue.
const char* layerStyle(CutLayer layer) {
  switch (layer) {
    case CutLayer::Cut:
      return "fill=\"none\" stroke=\"#000000\" stroke-width=\"0.3\"";
    case CutLayer::Sew:
      return "fill=\"none\" stroke=\"#404040\" stroke-width=\"0.2\" stroke-dasharray=\"3 1.5\"";
    case CutLayer::Mountain:
      return "fill=\"none\" stroke=\"#c00000\" stroke-width=\"0.3\" stroke-dasharray=\"6 1.5 1 1.5\"";
    case CutLayer::Valley:
      return "fill=\"none\" stroke=\"#0050c0\" stroke-width=\"0.3\" stroke-dasharray=\"4 2\"";
    case CutLayer::Notch:
      return "fill=\"none\" stroke=\"#000000\" stroke-width=\"0.3\"";
    case CutLayer::Text:
      return "fill=\"#000000\" stroke=\"none\" font-family=\"sans-serif\"";
  }
  return "";
}

}  // namespace

bool writeCutSvg(const CutPattern& pattern, const std::string& path) {
  if (!checkFinitePattern(pattern, path)) return false;
  SvgWriter svg(pattern.width, pattern.height, "mm");
  for (CutLayer layer : kCutLayers) {
    svg.beginGroup(std::string("id=\"") + cutLayerName(layer) + "\" " + layerStyle(layer));
    for (const CutPath& line : pattern.paths) {
      if (line.layer != layer) continue;
      if (line.closed)
        svg.polygon(line.points);
      else
        svg.polyline(line.points);
    }
    for (const CutLabel& label : pattern.labels) {
      if (label.layer != layer) continue;
      // A centred label's point is the middle of its letters: the baseline lies a third of the
      // font size below it.
      const Vec2 at = label.centred ? Vec2(label.at.x(), label.at.y() + 0.35 * label.height) : label.at;
      std::string style = "font-size=\"" + svg.number(label.height) + "\"";
      if (label.centred) style += " text-anchor=\"middle\"";
      svg.text(at, label.text, style);
    }
    svg.endGroup();
  }
  return svg.save(path);
}

}  // namespace corvane
