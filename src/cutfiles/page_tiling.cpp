/*
 * Works out how many overlapping tiles a sheet needs on upright and on sideways paper and picks
 * the orientation with fewer pages.
 */
#include "cutfiles/page_tiling.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Tiles cover their count times step plus one overlap: at a step of 180 mm, 370 mm take 2 and 371
// mm take 3. The 1e-9 keeps rounding from adding a page.
int tilesAlong(double length, double step) {
  return std::max(1, static_cast<int>(std::ceil((length - kPageOverlap) / step - 1e-9)));
}

PageTiling tiling(double width, double height, double pageWidth, double pageHeight, bool landscape) {
  PageTiling t;
  t.pageWidth = pageWidth;
  t.pageHeight = pageHeight;
  t.landscape = landscape;
  t.tileWidth = pageWidth - 2 * kPageMargin;
  t.tileHeight = pageHeight - 2 * kPageMargin;
  t.stepX = t.tileWidth - kPageOverlap;
  t.stepY = t.tileHeight - kPageOverlap;
  t.columns = tilesAlong(width, t.stepX);
  t.rows = tilesAlong(height, t.stepY);
  return t;
}

}  // namespace

PaperSize paperSize(CutPaper paper) {
  if (paper == CutPaper::Letter) return {215.9, 279.4, "Letter"};
  return {210, 297, "A4"};
}

PageTiling tilePages(double width, double height, CutPaper paper) {
  const PaperSize size = paperSize(paper);
  const PageTiling portrait = tiling(width, height, size.width, size.height, false);
  const PageTiling landscape = tiling(width, height, size.height, size.width, true);
  return landscape.pages() < portrait.pages() ? landscape : portrait;
}

}  // namespace corvane
