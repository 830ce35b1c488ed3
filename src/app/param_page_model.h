#pragma once
// One page of the parameter panel as a tree model: the page's categories in table order, each with
// its items; column 0 the label, column 1 the value. Every value is read from its field whenever
// a view asks, so values changed elsewhere show at the next repaint, and every edit writes the
// field at once through the parameter table's text forms (params/param_table.h) and tells the
// listener (setEdited), which redraws; nothing is recomputed by an edit. Over a workbench's records, each edit that
// changes the design is one undo step, "set LABEL".

#include <QAbstractItemModel>
#include <QString>
#include <functional>
#include <vector>

#include "params/param_table.h"

namespace corvane {

class Workbench;

class ParamPageModel : public QAbstractItemModel {
 public:
  enum Column { LabelColumn = 0, ValueColumn = 1 };

  // The rows of page `page` ("Render", "Material", "SimpleUI", "PtCloud") over `records`, whose
  // pointers must stay valid while the model lives.
  ParamPageModel(const QString& page, const ParamRecords& records, QObject* parent = nullptr);

  // Makes every edit a design edit of `workbench` (not owned; it must outlive the model), whose
  // records the model shows.
  void recordEditsIn(Workbench& workbench) { workbench_ = &workbench; }
  // Called after every edit that changed a field, with the field's row.
  void setEdited(std::function<void(const ParamInfo&)> edited) { edited_ = std::move(edited); }

  const QString& page() const { return page_; }
  // The table row of an item index (either column), or null for a category or an invalid index.
  const ParamInfo* param(const QModelIndex& index) const;
  // The value cell of the item labelled `label` (the first one when a label repeats), or invalid.
  QModelIndex valueIndex(const QString& label) const;
  // Tells the views that every value may have changed (after a command changed fields).
  void refreshValues();

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Value cells: Qt::EditRole takes the text of the row's kind (a refused text is reported on the
  // console and leaves the field as it was); Qt::CheckStateRole switches a bool.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Category {
    QString title;
    std::vector<const ParamInfo*> rows;
  };

  bool writeText(const ParamInfo& row, const QString& text);
  // dataChanged for every value cell that shows `row`'s field (one field may have two labels).
  void valuesOfFieldChanged(const ParamInfo& row);

  QString page_;
  ParamRecords records_;
  std::vector<Category> categories_;
  Workbench* workbench_ = nullptr;  // not owning: whose history records the edits
  std::function<void(const ParamInfo&)> edited_;
};

}  // namespace corvane
