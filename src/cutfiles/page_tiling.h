#pragma once
// How a sheet larger than the paper is printed at 100 %: cut into tiles of the page's printable
// area (kPageMargin inside every edge), neighbouring tiles sharing kPageOverlap, in the page
// orientation that needs fewer pages (portrait when both need as many). The PDF's sheet is the cut
// pattern with a band of kTestBand above it that holds the kTestSquare test square.

namespace corvane {

enum class CutPaper { A4, Letter };

inline constexpr double kPageMargin = 10;   // mm
inline constexpr double kPageOverlap = 10;  // mm
inline constexpr double kTestSquare = 50;   // mm
inline constexpr double kTestBand = 60;     // mm

struct PaperSize {
  double width = 0, height = 0;  // portrait, mm
  const char* name = "";
};

// A4 210 x 297 mm, Letter 215.9 x 279.4 mm.
PaperSize paperSize(CutPaper paper);

struct PageTiling {
  double pageWidth = 0, pageHeight = 0;  // as printed, mm
  bool landscape = false;
  double tileWidth = 0, tileHeight = 0;  // the printable area
  double stepX = 0, stepY = 0;           // tile less the overlap
  int columns = 1, rows = 1;
  int pages() const { return columns * rows; }
};

// The tiling of a sheet of `width` x `height` mm: columns = max(1, ceil((width - overlap) / stepX)),
// rows likewise.
PageTiling tilePages(double width, double height, CutPaper paper);

}  // namespace corvane
