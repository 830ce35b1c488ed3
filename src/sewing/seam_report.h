#pragma once
// The seam report of the selected patch: per seam the lengths of its two arcs and their points,
// and whether they are too far apart to sew (more than kSeamMismatchShare of the longer arc, or
// more than kSeamMismatchMm). Printed after the sew optimisation and by --summary, shown in the
// window's "Seams" panel.

#include <string>
#include <vector>

namespace corvane {

struct Scene;

inline constexpr double kSeamMismatchShare = 0.01;  // 1 %
inline constexpr double kSeamMismatchMm = 1;

struct SeamReportRow {
  int seam = -1;                    // index in the sewing state's seams
  double lengthA = 0, lengthB = 0;  // design units
  double lengthAMm = 0, lengthBMm = 0;
  double differenceMm = 0;       // |A - B|
  int pointsA = 0, pointsB = 0;  // border points on each arc, both ends included
  bool mismatched = false;
};

struct SeamReport {
  int patch = -1;  // the selected patch; -1 without a sewing state
  std::vector<SeamReportRow> rows;
  int mismatches() const;
};

// The report of the selected patch's sewing state with `unitMm` millimetres to the design unit;
// seams whose positions are off the border are left out.
SeamReport seamReport(const Scene& scene, double unitMm);

// Whether arcs of these lengths (mm) are too far apart to sew.
bool seamLengthsMismatch(double lengthAMm, double lengthBMm);

// "A / B units (A / B mm), difference D mm, P / Q points", with ", mismatch" for a flagged seam.
std::string seamRowText(const SeamReportRow& row);

// "seam report of patch P:" and one line "  seam K: " + seamRowText per seam; empty without seams.
std::string seamReportText(const SeamReport& report);

// "warning: seam K of patch P: arcs differ by D mm (S %)" for every flagged seam, one line each.
std::string seamMismatchWarnings(const SeamReport& report);

}  // namespace corvane
