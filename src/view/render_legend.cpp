/*
 * Works out which colour displays of the current options need a scale, and draws each scale as a
 * white box with a title, a jet bar and the two end values. colourLegends only reads the scene and
 * options and returns the list. drawColourLegends sets up pixel space over the whole view and
 * passes each entry to drawLegend, with the left edge and width of its half. Nothing here is depth
 * tested, so the box has to be drawn before its text.
 */
#include "view/render_legend.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "mesh/sheet_mesh.h"
#include "model/workbench.h"
#include "numerics/jet_colormap.h"
#include "view/pixel_text.h"
#include "view/render_analysis.h"
#include "view/render_parts.h"

namespace corvane {

namespace {

// Three significant digits, switching to an exponent for large or tiny values: 180 gives "180",
// 1234 gives "1.23E+03".
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3G", value);
  return text;
}

// Falls back to the first existing mesh when the selection is out of range or its slot is empty,
// and to null when there is no mesh. The scene keeps ownership.
const CSheetMesh* rangeSheet(const Scene& scene) {
  const int selected = scene.selectedPatch;
  if (selected >= 0 && selected < static_cast<int>(scene.meshes.size()) && scene.meshes[selected])
    return scene.meshes[selected].get();
  for (const auto& sheet : scene.meshes)
    if (sheet) return sheet.get();
  return nullptr;
}

bool hasSheetPatch(const Scene& scene) {
  return std::any_of(scene.sheetPatches.begin(), scene.sheetPatches.end(), [](const auto& p) { return bool(p); });
}

// Indices count from the vertices already in the batch, so quads can be appended one after
// another. The colour goes in four times to keep one entry per position.
void appendQuad(Batch& batch, float x0, float y0, float x1, float y1, const Colour& colour) {
  const auto first = static_cast<std::uint32_t>(batch.positions.size());
  batch.positions.insert(batch.positions.end(), {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
  batch.colours.insert(batch.colours.end(), 4, colour);
  batch.indices.insert(batch.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void drawLegend(Canvas& canvas, const ColourLegend& legend, float halfLeft, float halfWidth, float height) {
  const float cell = halfWidth >= 480 ? 2 : 1;
  const float pad = 4 * cell, textHeight = 7 * cell, barHeight = 6 * cell;
  const std::string low = number(legend.low), high = number(legend.high);
  const float width =
      std::max({100 * cell, pixelTextWidth(legend.title, cell), pixelTextWidth(low + "  " + high, cell)}) + 2 * pad;
  const float boxHeight = 2 * textHeight + barHeight + 4 * pad;
  // Worked in pixels with y downwards: with cell 2 the box is 28 + 12 + 32 = 72 high, so in a view
  // 600 high it starts at y = 600 - 72 - 8 = 520.
  const float x0 = halfLeft + halfWidth - width - 4 * cell, y0 = height - boxHeight - 4 * cell;

  Batch box = overlayBatch("legend", Primitive::Triangles, Colour(1, 1, 1, 1), 1, true);
  appendQuad(box, x0, y0, x0 + width, y0 + boxHeight, Colour(1, 1, 1, 0.85f));
  const float barTop = y0 + pad + textHeight + pad, barLeft = x0 + pad, barWidth = width - 2 * pad;
  for (int k = 0; k < kJetSize; ++k)
    appendQuad(box, barLeft + barWidth * k / kJetSize, barTop, barLeft + barWidth * (k + 1) / kJetSize,
               barTop + barHeight, jetColour(k));
  canvas.draw(box);

  Batch text = overlayBatch("legend text", Primitive::Triangles, Colour(0, 0, 0, 1));
  appendPixelText(text, legend.title, x0 + pad, y0 + pad, cell);
  const float labels = barTop + barHeight + pad;
  appendPixelText(text, low, barLeft, labels, cell);
  appendPixelText(text, high, barLeft + barWidth - pixelTextWidth(high, cell) + cell, labels, cell);
  canvas.draw(text);
}

}  // namespace

std::vector<ColourLegend> colourLegends(const Workbench& workbench) {
  std::vector<ColourLegend> legends;
  if (!workbench.scene) return legends;
  const Scene& scene = *workbench.scene;
  const RenderOptions& options = workbench.renderOptions;
  // The grey convolution image has no jet colours to explain, so it drops this legend unless
  // showVFrame is on too. The range is fixed, whatever the field holds.
  if (options.showFoldlet && hasSheetPatch(scene) && (options.showStreamline != kStreamlineImage || options.showVFrame))
    legends.push_back({0, "FOLD ANGLE (DEG)", -180, 180});
  const CSheetMesh* sheet = rangeSheet(scene);
  if (options.showGaussK && sheet && !showsFoldCheck(options)) {
    const bool stretch = options.showStretch != 0;
    ColourLegend legend{1, stretch ? "DISTORTION (RATIO)" : "GAUSS CURVATURE |K| (1/UNIT^2)", 0, 0};
    // A maxmap of 0 or more overrides the sheet's maximum, 0 included; otherwise the maximum
    // belongs to the quantity on show.
    legend.high = options.maxmap >= 0 ? options.maxmap : (stretch ? sheet->vertexScalarMax : sheet->gaussKMax);
    legends.push_back(legend);
  }
  return legends;
}

void drawColourLegends(Canvas& canvas, const Workbench& workbench, int width, int height) {
  const std::vector<ColourLegend> legends = colourLegends(workbench);
  if (legends.empty()) return;
  canvas.setViewport({0, 0, width, height});
  canvas.setMatrices(pixelProjection(width, height), Eigen::Matrix4d::Identity());
  // Integer halving: a width of 801 gives 400 to the pattern half and the remaining 401 to the 3-D
  // half.
  const float half = float(width / 2);
  for (const ColourLegend& legend : legends)
    drawLegend(canvas, legend, legend.half == 0 ? 0 : half, legend.half == 0 ? half : float(width) - half,
               float(height));
}

}  // namespace corvane
