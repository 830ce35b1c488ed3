#pragma once
// The slider panel: one untitled tab holding the fold-control page that the fold-line mode shows
// after each new fold. It registers itself in the workbench as its slider panel and its page as
// the workbench's fold controls.

#include <QWidget>

#include "model/sketch_view.h"

class QTabWidget;

namespace corvane {

class CFoldCtrlView;
class Workbench;

class CSliderDlg : public QWidget {
 public:
  // `workbench` (not owned) must outlive the panel; `view` goes to the fold-control page.
  CSliderDlg(Workbench& workbench, const SketchView& view, QWidget* parent);
  ~CSliderDlg() override;

  CFoldCtrlView& foldCtrl() { return *foldCtrl_; }

 private:
  Workbench& workbench_;
  QTabWidget* tabs_;
  CFoldCtrlView* foldCtrl_;
};

}  // namespace corvane
