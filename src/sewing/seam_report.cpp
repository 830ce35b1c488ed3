/*
 * Measures the two arcs of the selected patch's seams and turns the result into text. The scene is
 * read once, when the rows are filled with lengths, point counts and a mismatch flag; the text
 * functions work from those rows alone, so a report stays printable after the border has changed.
 * Nothing here modifies the scene.
 */
#include "sewing/seam_report.h"

#include <algorithm>
#include <cmath>

#include "model/scene.h"
#include "numerics/console.h"
#include "sewing/seam_arcs.h"

namespace corvane {

namespace {

// Six significant digits; what rounding leaves of a zero prints as 0.
std::string number(double value) { return formatString("%g", std::abs(value) < 1e-9 ? 0.0 : value); }

}  // namespace

int SeamReport::mismatches() const {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const SeamReportRow& r) { return r.mismatched; }));
}

bool seamLengthsMismatch(double lengthAMm, double lengthBMm) {
  const double difference = std::abs(lengthAMm - lengthBMm);
  // Either limit is enough. Up to 100 mm the share is the tighter one: 50 and 50.6 mm differ by
  // 0.6, more than 1 % of 50.6. Above that the fixed limit decides: 300 and 302 mm differ by 2.
  return difference > kSeamMismatchMm || difference > kSeamMismatchShare * std::max(lengthAMm, lengthBMm);
}

SeamReport seamReport(const Scene& scene, double unitMm) {
  SeamReport report;
  if (!scene.sewing || scene.selectedPatch < 0) return report;
  report.patch = scene.selectedPatch;
  const Polyline& boundary = scene.sewing->boundary;
  const int n = static_cast<int>(boundary.size());
  for (size_t k = 0; k < scene.sewing->seams.size(); ++k) {
    const Seam& seam = scene.sewing->seams[k];
    // Skipped before any length is taken, because the arc functions need positions on the border.
    // Rows keep the seam's own index, so their numbers may have gaps.
    if (!seamOnBorder(seam, n)) continue;
    SeamReportRow row;
    row.seam = static_cast<int>(k);
    row.lengthA = arcLength(boundary, arcA(seam));
    row.lengthB = arcLength(boundary, arcB(seam));
    row.lengthAMm = row.lengthA * unitMm;
    row.lengthBMm = row.lengthB * unitMm;
    row.differenceMm = std::abs(row.lengthAMm - row.lengthBMm);
    // An arc of s steps touches s + 1 points; start equal to end gives 1.
    row.pointsA = arcSteps(arcA(seam), n) + 1;
    row.pointsB = arcSteps(arcB(seam), n) + 1;
    row.mismatched = seamLengthsMismatch(row.lengthAMm, row.lengthBMm);
    report.rows.push_back(row);
  }
  return report;
}

std::string seamRowText(const SeamReportRow& r) {
  // The temporary strings live until the call returns, which keeps their c_str() pointers valid.
  return formatString("%s / %s units (%s / %s mm), difference %s mm, %d / %d points%s", number(r.lengthA).c_str(),
                      number(r.lengthB).c_str(), number(r.lengthAMm).c_str(), number(r.lengthBMm).c_str(),
                      number(r.differenceMm).c_str(), r.pointsA, r.pointsB, r.mismatched ? ", mismatch" : "");
}

std::string seamReportText(const SeamReport& report) {
  if (report.rows.empty()) return "";
  std::string text = formatString("seam report of patch %d:\n", report.patch);
  for (const SeamReportRow& r : report.rows) text += formatString("  seam %d: %s\n", r.seam, seamRowText(r).c_str());
  return text;
}

std::string seamMismatchWarnings(const SeamReport& report) {
  std::string text;
  for (const SeamReportRow& r : report.rows) {
    if (!r.mismatched) continue;
    // The percentage refers to the longer arc, as the share limit does.
    const double longer = std::max(r.lengthAMm, r.lengthBMm);
    text +=
        formatString("warning: seam %d of patch %d: arcs differ by %s mm (%s %%)\n", r.seam, report.patch,
                     number(r.differenceMm).c_str(), number(longer > 0 ? 100 * r.differenceMm / longer : 0).c_str());
  }
  return text;
}

}  // namespace corvane
