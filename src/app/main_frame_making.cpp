// The window's part in making the design: the cut files and the seam report.
#include <QDockWidget>
#include <QFileInfo>
#include <QStatusBar>
#include <QUndoStack>

#include "app/cut_file_dialog.h"
#include "app/dlg_para.h"
#include "app/main_frame.h"
#include "app/seam_report_panel.h"
#include "app/user_dialogs.h"
#include "cutfiles/cut_files.h"
#include "history/design_edits.h"
#include "model/workbench.h"
#include "numerics/guarded_work.h"
#include "sewing/seam_report.h"

namespace corvane {

// The panel is tabbed onto the console panel, so consolePanel_ must exist before this runs. It
// starts hidden, and refreshSeamReport(true) brings it up.
void CMainFrame::buildSeamPanel() {
  seamPanel_ = new QDockWidget("Seams", this);
  seamPanel_->setObjectName("Seams");
  seamReport_ = new SeamReportPanel(seamPanel_);
  seamPanel_->setWidget(seamReport_);
  addDockWidget(Qt::BottomDockWidgetArea, seamPanel_);
  tabifyDockWidget(consolePanel_, seamPanel_);  // a tab beside the console: the view keeps its size
  seamPanel_->hide();
  // A push, an undo and a redo each move the stack's index, so the table follows the design.
  // Passing false keeps the panel from popping up on ordinary edits.
  connect(&undoStack(), &QUndoStack::indexChanged, this, [this] { refreshSeamReport(false); });
  connect(seamPanel_, &QDockWidget::visibilityChanged, this, [this] { refreshChecks(); });
}

void CMainFrame::refreshSeamReport(bool afterSewing) {
  const SeamReport report = corvane::seamReport(*workbench_.scene, workbench_.sheetParams.unitMm);
  seamReport_->showReport(report);
  if (!afterSewing) return;
  // show() undoes the hiding, and raise() then puts the tab in front of the console it shares its
  // place with.
  seamPanel_->show();
  seamPanel_->raise();
  const QString mismatch = seamMismatchStatus(report);
  if (!mismatch.isEmpty()) statusBar()->showMessage("doSewOptimize: " + mismatch);
}

void CMainFrame::exportCutFiles() {
  CutFileChoice choice;
  choice.format = static_cast<CutFormat>(cutFormat_);  // as chosen last time
  choice.paper = static_cast<CutPaper>(cutPaper_);
  choice.allowanceMm = workbench_.sheetParams.seamAllowanceMm;
  // Cancelling here or in the file dialog returns before the remembered choices or the design have
  // been touched.
  if (!dialogs_.askCutFileOptions(this, choice)) return;
  // Only the last suffix is dropped: a project "coat.v2.abc" proposes the stem "coat.v2".
  const QString stem = QFileInfo(projectName()).completeBaseName();
  const QString file = dialogs_.saveFile(this, "Export cut files", cutFileFilter(choice.format),
                                         stem + "." + cutFileSuffix(choice.format), dialogFolder());
  if (file.isEmpty()) return;
  cutFormat_ = static_cast<int>(choice.format);
  cutPaper_ = static_cast<int>(choice.paper);
  // An unchanged allowance opens no edit scope. A new one is stored before the export, because
  // cutSettings reads it from sheetParams, and it stays stored when the export fails.
  if (choice.allowanceMm != workbench_.sheetParams.seamAllowanceMm) {
    const DesignEditScope edit(workbench_, "set seam allowance");
    workbench_.sheetParams.seamAllowanceMm = choice.allowanceMm;
  }
  paramBar_->refreshValues();
  const std::string path = file.toStdString();
  const std::string name = QFileInfo(file).completeBaseName().toStdString();
  const bool ok = runGuardedWork("Export cut files", [&] {
    return exportCutFile(*workbench_.scene, cutSettings(workbench_.sheetParams, name), choice.format, choice.paper,
                         path);
  });
  statusBar()->showMessage(ok ? "Export cut files: wrote " + file : "Export cut files failed: the console says why");
}

}  // namespace corvane
