#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <filesystem>

#include "app/cut_file_dialog.h"
#include "app/main_frame.h"
#include "app/seam_report_panel.h"
#include "app_test_classes.h"
#include "app_window_fixture.h"
#include "mesh/sheet_mesh.h"
#include "model/sewing_border.h"
#include "model/workbench.h"

namespace corvane {

namespace {

// The vertex of `mesh` at `point`, -1 when none is there.
int vertexAt(const CSheetMesh& mesh, const Vec2& point) {
  for (auto v : mesh.vertices())
    if ((mesh.uv(v) - point).norm() < 1e-9) return v.idx();
  return -1;
}

}  // namespace

void AppPartsTest::seamPanelShowsMismatchedSeamsInRed() {
  SeamReport report;
  report.patch = 0;
  SeamReportRow equal;
  equal.seam = 0;
  equal.lengthA = equal.lengthB = 3;
  equal.lengthAMm = equal.lengthBMm = 30;
  equal.pointsA = equal.pointsB = 7;
  SeamReportRow apart = equal;
  apart.seam = 1;
  apart.lengthB = 2;
  apart.lengthBMm = 20;
  apart.differenceMm = 10;
  apart.mismatched = true;
  report.rows = {equal, apart};
  SeamReportPanel panel;
  panel.showReport(report);
  QTableWidget& table = panel.table();
  QCOMPARE(table.rowCount(), 2);
  QCOMPARE(table.item(1, 4)->text(), QString("20"));
  QCOMPARE(table.item(1, 5)->text(), QString("10"));
  QVERIFY(table.item(0, 0)->foreground().color() != QColor(Qt::red));
  for (int c = 0; c < table.columnCount(); ++c) QCOMPARE(table.item(1, c)->foreground().color(), QColor(Qt::red));
  QCOMPARE(seamMismatchStatus(report), QString("seam 1 of patch 0: arcs differ by 10 mm (33.3333 %)"));
  report.rows = {equal};
  QCOMPARE(seamMismatchStatus(report), QString());
}

void AppPartsTest::cutFileDialogGivesTheChoice() {
  CutFileChoice start;
  start.allowanceMm = 7;
  CutFileDialog dialog(start);
  QCOMPARE(dialog.allowanceBox().value(), 7.0);
  QVERIFY(!dialog.paperBox().isEnabled());  // paper only for a PDF
  dialog.formatBox().setCurrentIndex(1);
  QVERIFY(dialog.paperBox().isEnabled());
  dialog.paperBox().setCurrentIndex(1);
  dialog.allowanceBox().setValue(12.5);
  const CutFileChoice choice = dialog.choice();
  QCOMPARE(choice.format, CutFormat::Pdf);
  QCOMPARE(choice.paper, CutPaper::Letter);
  QCOMPARE(choice.allowanceMm, 12.5);
}

// File > Export cut files...: the dialog's allowance becomes "seam allowance" (one undo step), the
// file dialog offers the project's name with the format's extension, and the file is written in a
// folder made for it. A cancelled dialog writes nothing.
void AppWindowTest::exportCutFilesWritesTheChosenFormat() {
  Window w;
  QVERIFY(w.loadTote());
  w.trigger("File", "Export cut files");  // cancelled at the first dialog
  QCOMPARE(w.dialogs.offeredAllowances, QList<double>{10});
  QVERIFY(w.dialogs.asked.isEmpty());

  CutFileChoice pdf;
  pdf.format = CutFormat::Pdf;
  pdf.paper = CutPaper::Letter;
  pdf.allowanceMm = 6;
  w.dialogs.cutFiles = {pdf};
  const fs::path file = w.dir / "cut" / "tote.pdf";
  w.dialogs.answers = {QString::fromStdString(file.string())};
  const int steps = w.frame.undoStack().count();
  w.trigger("File", "Export cut files");
  QCOMPARE(w.dialogs.defaultNames.back(), QString("tote.pdf"));
  QVERIFY(fs::exists(file));
  QCOMPARE(w.workbench.sheetParams.seamAllowanceMm, 6.0);
  QCOMPARE(w.frame.undoStack().count(), steps + 1);
  QVERIFY(w.frame.statusBar()->currentMessage().startsWith("Export cut files: wrote "));
  QCOMPARE(testing::readFile(file).substr(0, 5), std::string("%PDF-"));

  // The next export starts from the last choice, with the allowance now in force.
  w.dialogs.answers = {QString()};
  w.dialogs.cutFiles = {pdf};
  w.trigger("File", "Export cut files");
  QCOMPARE(w.dialogs.offeredAllowances.back(), 6.0);
}

// "doSewOptimize" shows the "Seams" panel with a row per seam of the selected patch.
void AppWindowTest::sewOptimizeShowsTheSeamReport() {
  Window w;
  QVERIFY(w.loadTote());
  QVERIFY(w.frame.seamPanel().isHidden());
  Scene& scene = *w.workbench.scene;
  const CSheetMesh& mesh = *scene.meshes[0];
  QVERIFY(addSeam(scene, vertexAt(mesh, Vec2(0, 0)), vertexAt(mesh, Vec2(0, 5)), false, vertexAt(mesh, Vec2(4, 0)),
                  vertexAt(mesh, Vec2(4, 5)), true));
  w.trigger("Test", "doSewOptimize");
  QVERIFY(!w.frame.seamPanel().isHidden());
  QVERIFY(w.frame.action("View", "Seam report")->isChecked());
  QTableWidget& table = w.frame.seamReport().table();
  QCOMPARE(table.rowCount(), 1);
  QCOMPARE(table.item(0, 3)->text(), QString("50"));
  QCOMPARE(table.item(0, 4)->text(), QString("50"));
  QVERIFY(table.item(0, 0)->foreground().color() != QColor(Qt::red));
  QVERIFY(w.frame.statusBar()->currentMessage().startsWith("doSewOptimize done"));
  w.trigger("View", "Seam report");
  QVERIFY(w.frame.seamPanel().isHidden());
}

}  // namespace corvane
