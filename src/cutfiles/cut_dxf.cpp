/*
 * Writes a cut pattern as a DXF drawing through dxflib: header, tables, then entities, which refer
 * by name to the layers and line types the tables define. Entities carry no colour or line type of
 * their own but take both from their layer, so kDxfLayers decides how they look. writeCutDxf()
 * lets dxflib fill a scratch file, reads it back and hands the text to writeTextFile(), so `path`
 * itself is written only in the last step.
 */
#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "cutfiles/cut_files.h"
#include "numerics/console.h"
#include "numerics/staged_file.h"

namespace corvane {

namespace {

struct DxfLayer {
  CutLayer layer;
  int colour;  // AutoCAD colour index
  // Must match a line type name defined in writeTables().
  const char* linetype;
};

// Cut and notches continuous, the sew line dashed, mountain folds dash-dotted red, valley folds
// dashed blue.
constexpr DxfLayer kDxfLayers[] = {{CutLayer::Cut, 7, "CONTINUOUS"},   {CutLayer::Sew, 8, "DASHED"},
                                   {CutLayer::Mountain, 1, "DASHDOT"}, {CutLayer::Valley, 5, "DASHED"},
                                   {CutLayer::Notch, 7, "CONTINUOUS"}, {CutLayer::Text, 7, "CONTINUOUS"}};

// Both the layer table and the entities get their names here, so they agree. The cast to unsigned
// char is needed because toupper() is undefined for negative char values.
std::string dxfLayerName(CutLayer layer) {
  std::string name = cutLayerName(layer);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// R12 text is plain ASCII: the degree sign is written as its control code.
std::string dxfText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The sign takes two bytes in UTF-8, hence the length 2 and the extra step of `i`: "45°"
    // becomes "45%%d". At the last byte compare() clips to what is left.
    if (text.compare(i, 2, "\u00b0") == 0) {
      out += "%%d";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void writeTables(DL_Dxf& dxf, DL_WriterA& dw) {
  dw.sectionTables();
  dxf.writeVPort(dw);
  // Positive numbers are dashes, negative ones gaps and 0 a dot. The calls below pass the count
  // and the total length without signs: 4 + 2 = 6, and 6 + 1.5 + 0 + 1.5 = 9.
  double dashed[] = {4, -2}, dashdot[] = {6, -1.5, 0, -1.5};
  dw.tableLinetypes(3);
  dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0));
  dxf.writeLinetype(dw, DL_LinetypeData("DASHED", "Dashed __ __ __", 0, 2, 6, dashed));
  dxf.writeLinetype(dw, DL_LinetypeData("DASHDOT", "Dash dot __ . __ .", 0, 4, 9, dashdot));
  dw.tableEnd();
  // Layer "0" plus the rows of kDxfLayers; a new layer needs both a row there and a higher
  // kCutLayerCount.
  dw.tableLayers(1 + kCutLayerCount);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1));
  for (const DxfLayer& layer : kDxfLayers)
    dxf.writeLayer(dw, DL_LayerData(dxfLayerName(layer.layer), 0),
                   DL_Attributes("", layer.colour, 0, layer.linetype, 1));
  dw.tableEnd();
  dw.tableStyle(1);
  dxf.writeStyle(dw, DL_StyleData("STANDARD", 0, 0, 1, 0, 0, 2.5, "txt", ""));
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(1);
  dxf.writeAppid(dw, "ACAD");
  dw.tableEnd();
  dw.sectionEnd();
}

void writeEntities(DL_Dxf& dxf, DL_WriterA& dw, const CutPattern& pattern) {
  // Sheet y runs downwards; the drawing's upwards.
  auto y = [&](double sheetY) { return pattern.height - sheetY; };
  dw.sectionEntities();
  for (const CutPath& line : pattern.paths) {
    // Colour 256 means "by layer", as the line type name does.
    const DL_Attributes attributes(dxfLayerName(line.layer), 256, 0, "BYLAYER", 1);
    // Only a notch of exactly two points becomes a LINE; any other falls through to the polyline.
    if (line.layer == CutLayer::Notch && line.points.size() == 2) {
      const Vec2 &a = line.points[0], &b = line.points[1];
      dxf.writeLine(dw, DL_LineData(a.x(), y(a.y()), 0, b.x(), y(b.y()), 0), attributes);
      continue;
    }
    dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(line.points.size()), 0, 0, line.closed ? 1 : 0), attributes);
    for (const Vec2& p : line.points) dxf.writeVertex(dw, DL_VertexData(p.x(), y(p.y()), 0));
    dxf.writePolylineEnd(dw);
  }
  for (const CutLabel& label : pattern.labels) {
    const DL_Attributes attributes(dxfLayerName(label.layer), 256, 0, "BYLAYER", 1);
    // CAD text heights are those of the capitals, about 0.7 of the font size.
    const double height = 0.7 * label.height;
    // Subtracted after the flip, where y grows upwards. On a sheet 300 high, a centred label of
    // size 10 at y 20 has capitals 7 high and its baseline at 280 - 3.5 = 276.5.
    const double baseline = y(label.at.y()) - (label.centred ? height / 2 : 0);
    // A centred text is placed by its alignment point (horizontal justification 1, centre).
    dxf.writeText(dw,
                  DL_TextData(label.at.x(), baseline, 0, label.at.x(), baseline, 0, height, 1, 0, label.centred ? 1 : 0,
                              0, dxfText(label.text), "STANDARD", 0),
                  attributes);
  }
  dw.sectionEnd();
}

}  // namespace

bool writeCutDxf(const CutPattern& pattern, const std::string& path) {
  if (!checkFinitePattern(pattern, path)) return false;
  // dxflib writes to a file of its own; its text then reaches `path` through a staged file.
  const std::filesystem::path scratch = temporaryPathFor(path);
  {
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> dw(dxf.out(scratch.string().c_str(), DL_Codes::AC1009));
    if (!dw || dw->openFailed()) {
      console().errf("%s\n", saveFailureMessage(path, "cannot write beside it").c_str());
      std::error_code ec;
      std::filesystem::remove(scratch, ec);
      return false;
    }
    dxf.writeHeader(*dw);
    dw->sectionEnd();
    writeTables(dxf, *dw);
    writeEntities(dxf, *dw, pattern);
    dw->dxfEOF();
    // The file must be complete on disk before it is read back below.
    dw->close();
  }
  std::ifstream in(scratch, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  in.close();
  std::error_code ec;
  // Removed before the final write, so no scratch file stays behind if that fails. With the error
  // code, a failed removal neither throws nor changes the answer.
  std::filesystem::remove(scratch, ec);
  std::string failure;
  if (writeTextFile(path, text.str(), failure)) return true;
  console().errf("%s\n", failure.c_str());
  return false;
}

}  // namespace corvane
