#pragma once
// The editors of the parameter grid's value cells, by the kind of the row: a line edit for
// doubles, a spin box for numbers (within the row's range), a list of the names for enumerations
// and a line edit with a colour picker for colours; bools are check boxes of the cell itself. Every
// editor hands its text to the model, which parses it by kind.

#include <QStyledItemDelegate>

namespace corvane {

class ParamPageModel;

class ParamItemDelegate : public QStyledItemDelegate {
 public:
  // `model` (not owned) is the model of the view this delegate serves.
  ParamItemDelegate(const ParamPageModel& model, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  const ParamPageModel& model_;
};

}  // namespace corvane
