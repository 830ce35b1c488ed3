/*
 * Shows a seam report as a heading over a read-only table, one line per seam, and condenses its
 * warnings into one line for the status bar. The panel keeps no report of its own: each showReport
 * call rewrites the heading and all the cells from its argument. Lengths and the mismatch flag
 * arrive ready made, so this code only formats them.
 */
#include "app/seam_report_panel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvane {

SeamReportPanel::SeamReportPanel(QWidget* parent)
    : QWidget(parent), heading_(new QLabel(this)), table_(new QTableWidget(0, 8, this)) {
  table_->setHorizontalHeaderLabels({"seam", "arc A (units)", "arc B (units)", "arc A (mm)", "arc B (mm)",
                                     "difference (mm)", "points A", "points B"});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(heading_);
  layout->addWidget(table_);
  showReport({});
}

void SeamReportPanel::showReport(const SeamReport& report) {
  // The heading depends on the patch number alone: a patch without seams is still named, above an
  // empty table.
  heading_->setText(report.patch < 0 ? "No seams: select a patch and mark seams in the sew mode"
                                     : QString("Seams of patch %1").arg(report.patch));
  table_->setRowCount(static_cast<int>(report.rows.size()));
  for (int r = 0; r < table_->rowCount(); ++r) {
    const SeamReportRow& row = report.rows[static_cast<size_t>(r)];
    // The order must match the eight header labels set in the constructor. Six significant digits
    // turn 123.4567 into "123.457".
    const QStringList cells = {QString::number(row.seam),
                               QString::number(row.lengthA, 'g', 6),
                               QString::number(row.lengthB, 'g', 6),
                               QString::number(row.lengthAMm, 'g', 6),
                               QString::number(row.lengthBMm, 'g', 6),
                               QString::number(row.differenceMm, 'g', 3),
                               QString::number(row.pointsA),
                               QString::number(row.pointsB)};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (row.mismatched) item->setForeground(QColor(Qt::red));
      if (row.mismatched) item->setToolTip("the arcs differ by more than 1 % or 1 mm");
      // The table owns the item and deletes the one it replaces, so repeated reports do not pile
      // up.
      table_->setItem(r, c, item);
    }
  }
}

// Three warnings become the text of the first, without its "warning: ", followed by ", and 2
// more". Empty parts are skipped so that a closing line break is not counted. With no warnings the
// result is empty, and refreshSeamReport then leaves the status bar alone.
QString seamMismatchStatus(const SeamReport& report) {
  QStringList lines = QString::fromStdString(seamMismatchWarnings(report)).split('\n', Qt::SkipEmptyParts);
  if (lines.isEmpty()) return "";
  QString status = lines.front().remove("warning: ");
  if (lines.size() > 1) status += QString(", and %1 more").arg(lines.size() - 1);
  return status;
}

}  // namespace corvane
