/*
 * Assembles one parameter page from a model, a delegate for the value column and a tree view that
 * fills the widget. The view reads and writes values through the model, while the delegate
 * supplies the editors.
 */
#include "app/param_grid_page.h"

#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/param_item_delegate.h"
#include "app/param_page_model.h"

namespace corvane {

// The members are initialised in the order of their declaration, so the model exists before the
// delegate takes a reference to it.
CParamGridPage::CParamGridPage(const QString& page, const ParamRecords& records, QWidget* parent)
    : QWidget(parent),
      model_(new ParamPageModel(page, records, this)),
      delegate_(new ParamItemDelegate(*model_, this)),
      grid_(new QTreeView(this)) {
  setObjectName(page);
  grid_->setModel(model_);
  grid_->setItemDelegateForColumn(ParamPageModel::ValueColumn, delegate_);
  grid_->setHeaderHidden(true);
  grid_->setAlternatingRowColors(true);
  grid_->setUniformRowHeights(true);
  grid_->setIndentation(12);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // CurrentChanged opens the editor as soon as a cell becomes current, so moving through the
  // values is enough to edit them.
  grid_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  // Category titles span both columns, as in a property grid.
  for (int c = 0; c < model_->rowCount(); ++c) grid_->setFirstColumnSpanned(c, QModelIndex(), true);
  grid_->expandAll();
  grid_->header()->setStretchLastSection(true);
  // Done after expandAll, because the width is measured from the rows laid out and collapsed items
  // would not count.
  grid_->resizeColumnToContents(ParamPageModel::LabelColumn);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);
}

}  // namespace corvane
