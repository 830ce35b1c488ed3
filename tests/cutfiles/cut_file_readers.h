#pragma once
// Reading cut files back with programs and libraries that are not Corvane's: the SVG through
// Python's XML parser, the PDF through poppler's tools, the DXF through dxflib's reader.

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/types.h"
#include "support/test_support.h"

namespace corvane::testing {

// The output of a shell command (its standard output), and whether it exited with 0.
inline bool runCommand(const std::string& command, std::string& output) {
  output.clear();
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  return pclose(pipe) == 0;
}

struct SvgShape {
  std::string layer;  // id of the group it is in
  bool closed = false;
  Polyline points;
};

struct SvgReading {
  bool parsed = false;
  std::string width, height, viewBox;
  bool hasTransform = false;
  std::vector<std::string> layers;  // group ids in order
  std::vector<SvgShape> shapes;
  std::vector<std::pair<std::string, std::string>> texts;  // layer, text
};

// Parses `path` with Python's xml.etree: the root's size and viewBox, every group id, every
// polygon and polyline with its group, every text, and whether any element has a transform.
inline SvgReading readSvg(const std::filesystem::path& path) {
  const char* script =
      "import sys, xml.etree.ElementTree as ET\n"
      "ns = '{http://www.w3.org/2000/svg}'\n"
      "root = ET.parse(sys.argv[1]).getroot()\n"
      "print('size', root.get('width'), root.get('height'), root.get('viewBox').replace(' ', ','))\n"
      "print('transform', int(any(e.get('transform') is not None for e in root.iter())))\n"
      "for g in root.iter(ns + 'g'):\n"
      "  print('layer', g.get('id'))\n"
      "  for e in g:\n"
      "    tag = e.tag[len(ns):]\n"
      "    if tag in ('polygon', 'polyline'):\n"
      "      print('shape', g.get('id'), int(tag == 'polygon'), e.get('points').strip())\n"
      "    elif tag == 'text':\n"
      "      print('text', g.get('id'), e.text.replace(' ', '_'))\n";
  const std::filesystem::path scriptFile = path.parent_path() / "read_svg.py";
  writeFile(scriptFile, script);
  SvgReading reading;
  std::string output;
  if (!runCommand("python3 '" + scriptFile.string() + "' '" + path.string() + "'", output)) return reading;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "size") {
      in >> reading.width >> reading.height >> reading.viewBox;
    } else if (kind == "transform") {
      int any = 0;
      in >> any;
      reading.hasTransform = any != 0;
    } else if (kind == "layer") {
      std::string id;
      in >> id;
      reading.layers.push_back(id);
    } else if (kind == "shape") {
      SvgShape shape;
      int closed = 0;
      in >> shape.layer >> closed;
      shape.closed = closed != 0;
      for (std::string xy; in >> xy;) {
        const size_t comma = xy.find(',');
        shape.points.push_back(Vec2(std::stod(xy.substr(0, comma)), std::stod(xy.substr(comma + 1))));
      }
      reading.shapes.push_back(shape);
    } else if (kind == "text") {
      std::string layer, text;
      in >> layer >> text;
      reading.texts.push_back({layer, text});
    }
  }
  reading.parsed = true;
  return reading;
}

// What dxflib's reader reports of a DXF: the layers of its table, and per layer how many
// polylines, vertices, lines and texts lie on it.
class DxfCounter : public DL_CreationAdapter {
 public:
  struct Counts {
    int polylines = 0, closedPolylines = 0, vertices = 0, lines = 0, texts = 0;
  };
  void addLayer(const DL_LayerData& data) override { layers.push_back(data.name); }
  void addPolyline(const DL_PolylineData& data) override {
    Counts& c = counts[getAttributes().getLayer()];
    ++c.polylines;
    if (data.flags & 1) ++c.closedPolylines;
  }
  void addVertex(const DL_VertexData&) override { ++counts[getAttributes().getLayer()].vertices; }
  void addLine(const DL_LineData&) override { ++counts[getAttributes().getLayer()].lines; }
  void addText(const DL_TextData& data) override {
    ++counts[getAttributes().getLayer()].texts;
    texts.push_back(data.text);
  }
  std::vector<std::string> layers;
  std::map<std::string, Counts> counts;
  std::vector<std::string> texts;
};

}  // namespace corvane::testing
