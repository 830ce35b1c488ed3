#pragma once
// The parameter panel "Parameter": five tabs, "Render", "Material", "SimpleUI", "PtCloud" (the
// property grids of the parameter table) and "foldCtrl" (a fold-control page); only the selected
// tab's page is shown. It registers itself in the workbench as its parameter panel.

#include <QWidget>
#include <functional>

#include "model/sketch_view.h"

class QTabWidget;

namespace corvane {

class CFoldCtrlView;
class CParamGridPage;
struct ParamInfo;
class Workbench;

class CDlgPara : public QWidget {
 public:
  // `workbench` (not owned) must outlive the panel; `view` goes to the fold-control page.
  CDlgPara(Workbench& workbench, const SketchView& view, QWidget* parent);
  ~CDlgPara() override;

  QTabWidget& tabs() { return *tabs_; }
  // Grid page 0..3 in tab order.
  CParamGridPage& gridPage(int tab);
  // The grid page of table page `page` ("Render", ...), or null.
  CParamGridPage* gridPage(const QString& page);
  CFoldCtrlView& foldCtrl() { return *foldCtrl_; }
  // The grids show the fields' current values (after a command changed some).
  void refreshValues();
  // Called after every edit in a grid that changed a field.
  void setParamEdited(const std::function<void(const ParamInfo&)>& edited);

 private:
  Workbench& workbench_;
  QTabWidget* tabs_;
  CParamGridPage* grids_[4];
  CFoldCtrlView* foldCtrl_;
};

}  // namespace corvane
