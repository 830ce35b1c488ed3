/*
 * Takes cut settings from the sheet parameters and turns a scene into one cut file: the pattern is
 * built once, whatever the format, and then handed to that format's writer.
 */
#include "cutfiles/cut_files.h"

#include "numerics/console.h"
#include "numerics/staged_file.h"
#include "params/sheet_params.h"

namespace corvane {

CutSettings cutSettings(const SheetParams& params, const std::string& name) {
  CutSettings settings;
  settings.unitMm = params.unitMm;
  settings.allowanceMm = params.seamAllowanceMm;
  settings.name = name;
  return settings;
}

bool exportCutFile(const Scene& scene, const CutSettings& settings, CutFormat format, CutPaper paper,
                   const std::string& path) {
  CutPattern pattern;
  // The pattern is built first, so a scene that gives none leaves no new folders.
  if (!buildCutPattern(scene, settings, pattern) || !makeParentFolders(path)) return false;
  bool written = false;
  std::string pages;
  switch (format) {
    case CutFormat::Svg:
      written = writeCutSvg(pattern, path);
      break;
    case CutFormat::Dxf:
      written = writeCutDxf(pattern, path);
      break;
    case CutFormat::Pdf: {
      written = writeCutPdf(pattern, paper, path);
      // Counted for the message only, over the pattern's height plus kTestBand; `pages` stays
      // empty for SVG and DXF.
      const int count = tilePages(pattern.width, pattern.height + kTestBand, paper).pages();
      pages = formatString(", %d page%s of %s", count, count == 1 ? "" : "s", paperSize(paper).name);
      break;
    }
  }
  if (written)
    console().outf("cut file %s: %d patch%s, %g x %g mm%s\n", path.c_str(), pattern.patches,
                   pattern.patches == 1 ? "" : "es", pattern.width, pattern.height, pages.c_str());
  return written;
}

}  // namespace corvane
