#pragma once
// The four grid pages of the parameter panel: each a property grid (a tree of categories and
// items, label and value) over one page of the parameter table, built once and expanded, showing
// the live values of the fields it is bound to.

#include <QWidget>

#include "params/param_table.h"

class QTreeView;

namespace corvane {

class ParamItemDelegate;
class ParamPageModel;

class CParamGridPage : public QWidget {
 public:
  // The rows of table page `page` over `records` (pointers valid while the page lives).
  CParamGridPage(const QString& page, const ParamRecords& records, QWidget* parent);

  QTreeView& grid() { return *grid_; }
  ParamPageModel& model() { return *model_; }

 private:
  ParamPageModel* model_;
  ParamItemDelegate* delegate_;
  QTreeView* grid_;
};

// The pages by their table names.
class CRenderPage : public CParamGridPage {
 public:
  CRenderPage(const ParamRecords& records, QWidget* parent) : CParamGridPage("Render", records, parent) {}
};
class CCorvanePage : public CParamGridPage {
 public:
  CCorvanePage(const ParamRecords& records, QWidget* parent) : CParamGridPage("Material", records, parent) {}
};
class CSimpleUIPage : public CParamGridPage {
 public:
  CSimpleUIPage(const ParamRecords& records, QWidget* parent) : CParamGridPage("SimpleUI", records, parent) {}
};
class CPtCloudPage : public CParamGridPage {
 public:
  CPtCloudPage(const ParamRecords& records, QWidget* parent) : CParamGridPage("PtCloud", records, parent) {}
};

}  // namespace corvane
