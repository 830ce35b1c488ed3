/*
 * Prints a cut pattern at true scale as a PDF of one or more pages. writeCutPdf tiles the sheet,
 * then draws the whole pattern again for each tile, shifted and clipped so that only that tile's
 * part shows, and adds the page marks outside the clip. Drawing is in millimetres throughout,
 * through one scale set on the cairo context. The PDF is built in memory and goes to the file only
 * after cairo has reported success.
 */
#include <cairo-pdf.h>
#include <cairo.h>

#include <string>

#include "cutfiles/cut_files.h"
#include "numerics/console.h"
#include "numerics/staged_file.h"

namespace corvane {

namespace {

// A PDF point is 1/72 inch, so A4's 210 mm become about 595.28 points.
constexpr double kPointsPerMm = 72 / 25.4;

// cairo hands over the PDF in pieces, so each call appends to the string behind closure, which
// must live until the surface is finished.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void setLayerPen(cairo_t* cr, CutLayer layer) {
  static const double sew[] = {3, 1.5}, mountain[] = {6, 1.5, 1, 1.5}, valley[] = {4, 2};
  // A dash stays set in the context until changed, so it is cleared first; otherwise cut lines and
  // notches, which take the default case, could inherit one.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, layer == CutLayer::Sew ? 0.2 : 0.3);
  switch (layer) {
    case CutLayer::Sew:
      cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
      cairo_set_dash(cr, sew, 2, 0);
      break;
    case CutLayer::Mountain:
      cairo_set_source_rgb(cr, 0.75, 0, 0);
      cairo_set_dash(cr, mountain, 4, 0);
      break;
    case CutLayer::Valley:
      cairo_set_source_rgb(cr, 0, 0.31, 0.75);
      cairo_set_dash(cr, valley, 2, 0);
      break;
    default:
      cairo_set_source_rgb(cr, 0, 0, 0);
  }
}

void showText(cairo_t* cr, const Vec2& at, const std::string& text, double size, bool centred) {
  cairo_set_font_size(cr, size);
  Vec2 start = at;
  if (centred) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The bearings lead from the text's origin to the top left of its ink. For ink 20 wide and 4
    // high with bearings 1 and -4, the start moves by -11 and +2, and the ink then spans 10 to
    // each side of the point and 2 above and below it.
    start -= Vec2(extents.width / 2 + extents.x_bearing, extents.height / 2 + extents.y_bearing);
  }
  cairo_move_to(cr, start.x(), start.y());
  cairo_show_text(cr, text.c_str());
}

// The pattern on the sheet, moved down by `shift`.
void drawPattern(cairo_t* cr, const CutPattern& pattern, double shift) {
  for (CutLayer layer : kCutLayers) {
    setLayerPen(cr, layer);
    for (const CutPath& line : pattern.paths) {
      if (line.layer != layer || line.points.empty()) continue;
      cairo_new_path(cr);
      // Without a current point cairo_line_to acts as cairo_move_to, so the first point needs no
      // case of its own.
      for (const Vec2& p : line.points) cairo_line_to(cr, p.x(), p.y() + shift);
      if (line.closed) cairo_close_path(cr);
      cairo_stroke(cr);
    }
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const CutLabel& label : pattern.labels)
    showText(cr, Vec2(label.at.x(), label.at.y() + shift), label.text, label.height, label.centred);
}

// A square of kTestSquare filled light grey, at the top left of the sheet: measured to check 100 %.
void drawTestSquare(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  // The square ends at 10 + 50 = 60 mm, just where the band ends and the shifted pattern sheet
  // begins with its own margin.
  cairo_rectangle(cr, kCutSheetMargin, kCutSheetMargin, kTestSquare, kTestSquare);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  const Vec2 middle = Vec2::Constant(kCutSheetMargin + kTestSquare / 2);
  showText(cr, middle - Vec2(0, 3), "50 mm", 6, true);
  showText(cr, middle + Vec2(0, 5), "test square", 4, true);
}

// The tile's edge, and dashed lines where the neighbouring tiles begin: laid on the neighbour's
// edge, the two pages line up.
void drawPageMarks(cairo_t* cr, const PageTiling& t, int row, int column) {
  const double left = kPageMargin, top = kPageMargin, right = left + t.tileWidth, bottom = top + t.tileHeight;
  static const double dash[] = {2, 2};
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_set_line_width(cr, 0.15);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_rectangle(cr, left, top, t.tileWidth, t.tileHeight);
  cairo_stroke(cr);
  cairo_set_dash(cr, dash, 2, 0);
  auto line = [&](double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
  };
  // On upright A4 the tile is 190 mm wide and the step 180 mm: the right neighbour begins 190 mm
  // from the page's left edge, and the left one ends at 20 mm.
  if (column + 1 < t.columns) line(left + t.stepX, top, left + t.stepX, bottom);
  if (column > 0) line(left + kPageOverlap, top, left + kPageOverlap, bottom);
  if (row + 1 < t.rows) line(left, top + t.stepY, right, top + t.stepY);
  if (row > 0) line(left, top + kPageOverlap, right, top + kPageOverlap);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Pages count along the rows from 1: with 3 columns, row 1 and column 0 give page 4.
  const int page = row * t.columns + column + 1;
  showText(cr, Vec2(left, t.pageHeight - kPageMargin / 2 + 1),
           formatString("page %d of %d, row %d, column %d", page, t.pages(), row + 1, column + 1), 3.5, false);
}

}  // namespace

bool writeCutPdf(const CutPattern& pattern, CutPaper paper, const std::string& path) {
  if (!checkFinitePattern(pattern, path)) return false;
  const PageTiling t = tilePages(pattern.width, pattern.height + kTestBand, paper);
  std::string bytes;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(appendBytes, &bytes, t.pageWidth * kPointsPerMm, t.pageHeight * kPointsPerMm);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kPointsPerMm, kPointsPerMm);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  for (int row = 0; row < t.rows; ++row)
    for (int column = 0; column < t.columns; ++column) {
      cairo_save(cr);
      // The clip is in page coordinates, so it is set before the translation. Without the save and
      // restore around them, clips and shifts would add up from tile to tile.
      cairo_rectangle(cr, kPageMargin, kPageMargin, t.tileWidth, t.tileHeight);
      cairo_clip(cr);
      // With a step of 180 mm, column 1 is shifted by 10 - 180 = -170 mm, which puts sheet x 180
      // on the page margin at 10.
      cairo_translate(cr, kPageMargin - column * t.stepX, kPageMargin - row * t.stepY);
      if (row == 0 && column == 0) drawTestSquare(cr);
      drawPattern(cr, pattern, kTestBand);
      cairo_restore(cr);
      drawPageMarks(cr, t, row, column);
      cairo_show_page(cr);
    }
  cairo_destroy(cr);
  // Finishing sends the rest of the PDF through appendBytes, so only now are the bytes complete
  // and the status final; it must be read before the surface is destroyed.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // The fonts cairo looked up stay cached in it until reset (nothing of cairo is alive here).
  cairo_debug_reset_static_data();
  if (status != CAIRO_STATUS_SUCCESS) {
    console().errf("%s\n", saveFailureMessage(path, cairo_status_to_string(status)).c_str());
    return false;
  }
  std::string failure;
  if (writeTextFile(path, bytes, failure)) return true;
  console().errf("%s\n", failure.c_str());
  return false;
}

}  // namespace corvane
