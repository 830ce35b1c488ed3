#pragma once
// The "Seams" panel: the seam report of the selected patch as a table, one row per seam, a seam
// whose arcs differ too much in red.

#include <QWidget>

#include "sewing/seam_report.h"

class QLabel;
class QTableWidget;

namespace corvane {

class SeamReportPanel : public QWidget {
 public:
  explicit SeamReportPanel(QWidget* parent = nullptr);
  // Shows `report`: per seam its arc lengths in design units and mm, their difference and point
  // counts.
  void showReport(const SeamReport& report);
  QTableWidget& table() { return *table_; }

 private:
  QLabel* heading_;
  QTableWidget* table_;
};

// The status-bar line for a report with mismatched seams ("seam 0 of patch 0: arcs differ by 10 mm
// (50 %)", and "and N more" for several); empty when every seam matches.
QString seamMismatchStatus(const SeamReport& report);

}  // namespace corvane
