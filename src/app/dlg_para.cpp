/*
 * Builds the tabbed parameter panel: four grid pages over one set of parameter records, followed
 * by the fold-control page. Calls that concern parameters, such as refreshing values or setting
 * the edit callback, are passed on to the models of the four grids; the fold page takes no part in
 * them. The panel enters itself in the workbench once it is built and withdraws when destroyed.
 */
#include "app/dlg_para.h"

#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/fold_ctrl_view.h"
#include "app/param_grid_page.h"
#include "app/param_page_model.h"
#include "model/workbench.h"
#include "model/workbench_params.h"

namespace corvane {

namespace {

// Tabs with narrow margins, so that all five titles fit the panel's 260 pixels side by side.
class CompactTabStyle : public QProxyStyle {
 public:
  // Changes just the horizontal space of a tab; other metrics come from the base style.
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 5;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

CDlgPara::CDlgPara(Workbench& workbench, const SketchView& view, QWidget* parent)
    : QWidget(parent), workbench_(workbench), tabs_(new QTabWidget(this)) {
  const ParamRecords records = paramRecords(workbench);
  grids_[0] = new CRenderPage(records, tabs_);
  grids_[1] = new CCorvanePage(records, tabs_);
  grids_[2] = new CSimpleUIPage(records, tabs_);
  grids_[3] = new CPtCloudPage(records, tabs_);
  foldCtrl_ = new CFoldCtrlView(workbench, view, tabs_);
  // The array order is the tab order, so gridPage(0) is the first tab. Each model is tied to the
  // workbench for recording edits before its page is added.
  for (CParamGridPage* grid : grids_) {
    grid->model().recordEditsIn(workbench);
    tabs_->addTab(grid, grid->model().page());
  }
  tabs_->addTab(foldCtrl_, "foldCtrl");
  tabs_->setCurrentIndex(0);
  auto* compact = new CompactTabStyle;
  // setStyle() does not take ownership, so the tab widget is made the parent and deletes the
  // style.
  compact->setParent(tabs_);
  tabs_->tabBar()->setStyle(compact);
  QFont small = tabs_->tabBar()->font();
  small.setPointSizeF(small.pointSizeF() - 1.5);
  tabs_->tabBar()->setFont(small);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 2, 0, 0);
  layout->addWidget(tabs_);
  workbench_.paramBar = this;
}

CDlgPara::~CDlgPara() {
  // A panel registered later keeps its place.
  if (workbench_.paramBar == this) workbench_.paramBar = nullptr;
}

// `tab` must be 0 to 3 and is not checked; tab 4 is the fold page, which is not a grid.
CParamGridPage& CDlgPara::gridPage(int tab) { return *grids_[tab]; }

// Compares with the same page name that titles the tab; "foldCtrl" gives null, as that page is not
// in grids_.
CParamGridPage* CDlgPara::gridPage(const QString& page) {
  for (CParamGridPage* grid : grids_)
    if (grid->model().page() == page) return grid;
  return nullptr;
}

void CDlgPara::setParamEdited(const std::function<void(const ParamInfo&)>& edited) {
  for (CParamGridPage* grid : grids_) grid->model().setEdited(edited);
}

void CDlgPara::refreshValues() {
  for (CParamGridPage* grid : grids_) grid->model().refreshValues();
}

}  // namespace corvane
