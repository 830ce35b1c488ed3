#include "app/main_frame.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QSettings>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>

#include "app/background_progress.h"
#include "app/busy_state.h"
#include "app/console_pane.h"
#include "app/corvane_view.h"
#include "app/design_recovery.h"
#include "app/design_undo_stack.h"
#include "app/dlg_para.h"
#include "app/fold_ctrl_view.h"
#include "app/slider_dlg.h"
#include "app/view_key_router.h"
#include "interaction/interaction_tree.h"
#include "model/workbench.h"
#include "view/view_sketch_hooks.h"

namespace corvane {

namespace {
constexpr int kParameterPanelWidth = 260;
constexpr int kBottomDockHeight = 170;  // the console's lines, and the sliders with room to spare
constexpr int kLayoutVersion = 1;
constexpr const char* kLayoutKey = "window/docks";

QDockWidget* makeDock(const QString& title, QWidget* parent) {
  auto* dock = new QDockWidget(title, parent);
  dock->setObjectName(title);  // the name the saved layout knows it by
  dock->setFocusPolicy(Qt::NoFocus);
  return dock;
}

}  // namespace

CMainFrame::CMainFrame(Workbench& workbench, UserDialogs& dialogs)
    : workbench_(workbench), dialogs_(dialogs), view_(new CCorvaneView(workbench, this)) {
  setCentralWidget(view_);
  if (!workbench_.interactionRoot) MsgHandling::buildInteractionTree(workbench_);
  view_->setModeHintSink([this](const QString& hint) { statusBar()->showMessage(hint); });
  view_->showModeHint(MsgHandling::kIdleModeHint);
  view_->setFocus();  // the mode keys work before the first click
  progress_ = std::make_unique<StatusProgress>(*statusBar());
  backgroundProgress_ = std::make_unique<BackgroundProgress>(*statusBar());
  StreamlineImageWorker& images = view_->streamlineImages();
  connect(&images, &StreamlineImageWorker::started, this,
          [this](const QString& label) { backgroundProgress_->begin(label); });
  connect(&images, &StreamlineImageWorker::progressed, this, [this](double f) { backgroundProgress_->step(f); });
  connect(&images, &StreamlineImageWorker::ended, this, [this] { backgroundProgress_->end(); });

  // What a slider's refold asks of the view beyond the redraw: the pattern texture while
  // showStroke3d is on.
  buildDocks(sketchViewOf(workbench_));

  setUpDocument();
  buildSeamPanel();
  buildMenus();
  buildToolBar();
  for (QDockWidget* dock : {parameterPanel_, sliderPanel_, consolePanel_})
    connect(dock, &QDockWidget::visibilityChanged, this, &CMainFrame::refreshChecks);
  keyRouter_ = std::make_unique<ViewKeyRouter>(*this, *view_);
}

CMainFrame::~CMainFrame() {
  keyRouter_.reset();
  // The docks and the view go after this part of the window: nothing of theirs may reach it then.
  for (QObject* source : std::initializer_list<QObject*>{parameterPanel_, sliderPanel_, consolePanel_, console_,
                                                         &view_->streamlineImages(), &sliderBar_->foldCtrl()})
    source->disconnect(this);
  view_->setModeHintSink(nullptr);
  // The stack clears itself as it goes: nothing of the window may hear it then.
  undo_->stack().disconnect(this);
}

QAction* CMainFrame::action(const QString& group, const QString& name) const {
  return actions_.value(group + "/" + name, nullptr);
}

// The parameter panel on the right beside the view, over the whole height; the fold sliders and the
// console tabbed below the view.
void CMainFrame::buildDocks(const SketchView& sliderView) {
  setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  setDockOptions(dockOptions() | QMainWindow::AnimatedDocks);

  parameterPanel_ = makeDock("Parameter", this);
  paramBar_ = new CDlgPara(workbench_, sliderView, parameterPanel_);
  paramBar_->setMinimumWidth(kParameterPanelWidth);
  parameterPanel_->setWidget(paramBar_);
  addDockWidget(Qt::RightDockWidgetArea, parameterPanel_);
  paramBar_->setParamEdited([this](const ParamInfo&) { parameterEdited(); });

  sliderPanel_ = makeDock("Fold sliders", this);
  sliderBar_ = new CSliderDlg(workbench_, sliderView, sliderPanel_);
  sliderPanel_->setWidget(sliderBar_);
  addDockWidget(Qt::BottomDockWidgetArea, sliderPanel_);
  for (CFoldCtrlView* page : {&paramBar_->foldCtrl(), &sliderBar_->foldCtrl()})
    connect(page, &CFoldCtrlView::refolded, this, &CMainFrame::redrawView);
  // A new fold brings its sliders to the front.
  connect(&sliderBar_->foldCtrl(), &CFoldCtrlView::slidersShownChanged, this, [this](bool shown) {
    if (shown) sliderPanel_->raise();
  });

  consolePanel_ = makeDock("Console", this);
  console_ = new ConsolePane(consolePanel_);
  consolePanel_->setWidget(console_);
  addDockWidget(Qt::BottomDockWidgetArea, consolePanel_);
  tabifyDockWidget(sliderPanel_, consolePanel_);
  connect(console_, &ConsolePane::errorShown, this, [this](const QString& error) { statusBar()->showMessage(error); });
}

// The layout is restored when the window first shows, at its final size: the saved sizes hold for
// it, and the first picture is drawn with the docks already in place.
void CMainFrame::showEvent(QShowEvent* event) {
  if (!layoutRestored_) {
    layoutRestored_ = true;
    restoreLayout();
  }
  QMainWindow::showEvent(event);
}

// At the first start: the parameter panel hidden (the View menu shows it), the console in front
// of the sliders, the bottom dock a few lines high. The docks keep their sizes when their content
// changes, so the view never jumps under the pattern.
void CMainFrame::restoreLayout() {
  parameterPanel_->hide();
  consolePanel_->raise();
  resizeDocks({sliderPanel_, consolePanel_}, {kBottomDockHeight, kBottomDockHeight}, Qt::Vertical);
  resizeDocks({parameterPanel_}, {kParameterPanelWidth}, Qt::Horizontal);
  const QByteArray saved = QSettings().value(kLayoutKey).toByteArray();
  if (!saved.isEmpty()) restoreState(saved, kLayoutVersion);
  refreshChecks();
}

void CMainFrame::saveLayout() { QSettings().setValue(kLayoutKey, saveState(kLayoutVersion)); }

void CMainFrame::toggleDock(QDockWidget& dock) {
  dock.setVisible(dock.isHidden());
  if (dock.isVisible()) dock.raise();
}

void CMainFrame::parameterEdited() {
  // The 3-D sheets wear the pattern drawn with the render options.
  if (workbench_.renderOptions.showStroke3d) view_->renderPatternTexture();
  redrawView();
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
  saveLayout();
  QMainWindow::closeEvent(event);
  // Floating docks are windows of their own: they close with this one (and come back next time).
  for (QDockWidget* dock : {parameterPanel_, sliderPanel_, consolePanel_})
    if (dock->isFloating()) dock->hide();
}

}  // namespace corvane
