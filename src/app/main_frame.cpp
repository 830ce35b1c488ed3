#include "app/main_frame.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QStatusBar>
#include <QToolBar>

#include "app/busy_state.h"
#include "app/corvane_view.h"
#include "app/design_recovery.h"
#include "app/design_undo_stack.h"
#include "app/dlg_para.h"
#include "app/fold_ctrl_view.h"
#include "app/slider_dlg.h"
#include "interaction/interaction_tree.h"
#include "model/workbench.h"
#include "view/view_sketch_hooks.h"

namespace corvane {

namespace {
constexpr int kParameterPanelWidth = 260;
}

CMainFrame::CMainFrame(Workbench& workbench, UserDialogs& dialogs)
    : workbench_(workbench), dialogs_(dialogs), view_(new CCorvaneView(workbench, this)) {
  setCentralWidget(view_);
  if (!workbench_.interactionRoot) MsgHandling::buildInteractionTree(workbench_);
  view_->setModeHintSink([this](const QString& hint) { statusBar()->showMessage(hint); });
  view_->showModeHint(MsgHandling::kIdleModeHint);
  view_->setFocus();  // the mode keys work before the first click
  progress_ = std::make_unique<StatusProgress>(*statusBar());

  // What a slider's refold asks of the view beyond the redraw: the pattern texture while
  // showStroke3d is on.
  const SketchView sliderView = sketchViewOf(workbench_);

  // The parameter panel starts hidden and floating at the right edge.
  parameterPanel_ = new QDockWidget("Parameter", this);
  parameterPanel_->setObjectName("Parameter");
  paramBar_ = new CDlgPara(workbench_, sliderView, parameterPanel_);
  parameterPanel_->setWidget(paramBar_);
  addDockWidget(Qt::RightDockWidgetArea, parameterPanel_);
  parameterPanel_->hide();
  parameterPanel_->setFloating(true);

  sliderPanel_ = new QDockWidget("Fold sliders", this);
  sliderPanel_->setObjectName("Fold sliders");
  sliderBar_ = new CSliderDlg(workbench_, sliderView, sliderPanel_);
  sliderPanel_->setWidget(sliderBar_);
  addDockWidget(Qt::BottomDockWidgetArea, sliderPanel_);
  for (CFoldCtrlView* page : {&paramBar_->foldCtrl(), &sliderBar_->foldCtrl()})
    connect(page, &CFoldCtrlView::refolded, this, &CMainFrame::redrawView);

  setUpDocument();
  buildSeamPanel();
  buildMenus();
  buildToolBar();
  refreshChecks();
  placeParameterPanel();
}

CMainFrame::~CMainFrame() {
  view_->setModeHintSink(nullptr);
  // The stack clears itself as it goes: nothing of the window may hear it then.
  undo_->stack().disconnect(this);
}

QAction* CMainFrame::action(const QString& group, const QString& name) const {
  return actions_.value(group + "/" + name, nullptr);
}

// The panel keeps the frame's height, its left edge 260 pixels left of the frame's right edge.
void CMainFrame::placeParameterPanel() {
  if (!parameterPanel_->isFloating()) return;
  const QRect client(mapToGlobal(QPoint(0, 0)), size());
  parameterPanel_->setGeometry(client.right() + 1 - kParameterPanelWidth, client.top(), kParameterPanelWidth,
                               client.height());
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  placeParameterPanel();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  placeParameterPanel();
}

// Closing the window ends the application (it is its last window that counts): unsaved changes
// are saved or left first, and a clean end needs no recovery copy.
void CMainFrame::closeEvent(QCloseEvent* event) {
  if (BusyScope::active() || !settleUnsavedChanges()) {
    event->ignore();
    return;
  }
  if (recovery_) {
    recovery_->discard();
    recovery_->waitForDone();
  }
  QMainWindow::closeEvent(event);
}

}  // namespace corvane
