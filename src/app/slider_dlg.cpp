/*
 * Builds the panel around its one page and publishes both pointers in the workbench, then
 * withdraws them on destruction.
 */
#include "app/slider_dlg.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "app/fold_ctrl_view.h"
#include "model/workbench.h"

namespace corvane {

CSliderDlg::CSliderDlg(Workbench& workbench, const SketchView& view, QWidget* parent)
    : QWidget(parent), workbench_(workbench), tabs_(new QTabWidget(this)) {
  foldCtrl_ = new CFoldCtrlView(workbench, view, tabs_);
  tabs_->addTab(foldCtrl_, QString());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(tabs_);
  workbench_.sliderBar = this;
  workbench_.foldControls = foldCtrl_;
}

CSliderDlg::~CSliderDlg() {
  // Each pointer is cleared only while it still refers to this panel, so a panel registered later
  // keeps its place.
  if (workbench_.sliderBar == this) workbench_.sliderBar = nullptr;
  if (workbench_.foldControls == foldCtrl_) workbench_.foldControls = nullptr;
}

}  // namespace corvane
