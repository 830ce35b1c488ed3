/*
 * Presents one page of the parameter table as a two-level tree and writes edits back to the bound
 * fields. The constructor sorts the page's rows into categories once; after that the structure is
 * fixed and only values change. An index carries its category in its internal id, which param()
 * turns back into a table row for data, setData and flags. An edit runs from setData through
 * writeText, which sets the field, signals the cells that show it and then calls the listener.
 */
#include "app/param_page_model.h"

#include <QColor>
#include <QFont>
#include <optional>

#include "history/design_edits.h"
#include "numerics/console.h"

namespace corvane {

namespace {

// Category indexes carry 0 as their internal id, item indexes their category's position + 1.
constexpr quintptr kCategoryId = 0;

QString text(const std::string& s) { return QString::fromStdString(s); }

QColor colourOf(int value) {
  const ColourChannels c = colourChannels(value);
  return QColor(c.red, c.green, c.blue);
}

}  // namespace

// Rows are kept as pointers into paramTable(), so that table must stay in place while the model
// lives. A new group starts when the category number changes between successive rows of this page:
// categories 4, 4, 7 give one group of two rows and one of a single row.
ParamPageModel::ParamPageModel(const QString& page, const ParamRecords& records, QObject* parent)
    : QAbstractItemModel(parent), page_(page), records_(records) {
  int category = -1;
  for (const ParamInfo& row : paramTable()) {
    if (page_ != row.page) continue;
    if (categories_.empty() || row.category != category) {
      category = row.category;
      categories_.push_back(Category{QString(row.group), {}});
    }
    categories_.back().rows.push_back(&row);
  }
}

const ParamInfo* ParamPageModel::param(const QModelIndex& index) const {
  if (!index.isValid() || index.internalId() == kCategoryId) return nullptr;
  // Internal id 2 with row 3 means categories_[1].rows[3]. The index must come from this model, as
  // the positions are not checked.
  return categories_[index.internalId() - 1].rows[index.row()];
}

QModelIndex ParamPageModel::valueIndex(const QString& label) const {
  for (size_t c = 0; c < categories_.size(); ++c)
    for (size_t r = 0; r < categories_[c].rows.size(); ++r)
      if (label == categories_[c].rows[r]->label) return createIndex(static_cast<int>(r), ValueColumn, c + 1);
  return {};
}

void ParamPageModel::refreshValues() {
  for (size_t c = 0; c < categories_.size(); ++c) {
    const int last = static_cast<int>(categories_[c].rows.size()) - 1;
    // One signal per category, because both corners of a dataChanged range must have the same
    // parent.
    if (last >= 0) emit dataChanged(createIndex(0, ValueColumn, c + 1), createIndex(last, ValueColumn, c + 1));
  }
}

QModelIndex ParamPageModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return {};
  if (!parent.isValid()) return createIndex(row, column, kCategoryId);
  return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

// An item with internal id 3 belongs to the category in row 2. The parent is given in the label
// column, the only one for which rowCount reports children.
QModelIndex ParamPageModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kCategoryId) return {};
  return createIndex(static_cast<int>(child.internalId() - 1), LabelColumn, kCategoryId);
}

int ParamPageModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(categories_.size());
  if (parent.internalId() != kCategoryId || parent.column() != LabelColumn) return 0;
  return static_cast<int>(categories_[parent.row()].rows.size());
}

int ParamPageModel::columnCount(const QModelIndex&) const { return 2; }

QVariant ParamPageModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const ParamInfo* row = param(index);
  if (!row) {
    if (index.column() != LabelColumn) return {};
    if (role == Qt::DisplayRole) return categories_[index.row()].title;
    if (role == Qt::FontRole) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    return {};
  }
  if (index.column() == LabelColumn) {
    if (role == Qt::DisplayRole) return QString(row->label);
    // Rows without a bounded range get no tool tip.
    if (role == Qt::ToolTipRole && row->range.bounded())
      return QString("%1: %2").arg(row->label, text(rangeText(row->range)));
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      if (row->kind == ParamKind::Bool) return {};  // the check box says it
      return text(paramValueText(records_, *row));
    case Qt::EditRole:
      // ParamItemDelegate loads this text into the editor and compares with it on closing, so an
      // untouched editor writes nothing.
      return text(paramEditText(records_, *row));
    case Qt::CheckStateRole:
      if (row->kind != ParamKind::Bool) return {};
      return paramValue(records_, *row) != 0 ? Qt::Checked : Qt::Unchecked;
    // The view's standard painting draws a QColor given here as a small swatch beside the text.
    case Qt::DecorationRole:
      if (row->kind != ParamKind::Colour) return {};
      return colourOf(static_cast<int>(paramValue(records_, *row)));
    default:
      return {};
  }
}

// Categories and label cells refuse edits. A tick is turned into the text "1" or "0", so check
// boxes and typed values share the path through writeText.
bool ParamPageModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const ParamInfo* row = param(index);
  if (!row || index.column() != ValueColumn) return false;
  if (role == Qt::CheckStateRole && row->kind == ParamKind::Bool)
    return writeText(*row, value.value<Qt::CheckState>() == Qt::Checked ? "1" : "0");
  if (role == Qt::EditRole) return writeText(*row, value.toString());
  return false;
}

bool ParamPageModel::writeText(const ParamInfo& row, const QString& text) {
  // The scope opens before the field is written and closes on return, after the listener has run,
  // so what the listener does falls inside it too. Without a workbench the edit is made but not
  // recorded.
  std::optional<DesignEditScope> edit;
  if (workbench_) edit.emplace(*workbench_, std::string("set ") + row.label);
  std::string why;
  // Refused text goes to the console and returns before any signal, so the listener is not called.
  if (!setParamFromText(records_, row, text.toStdString(), &why)) {
    console().errf("%s\n", why.c_str());
    return false;
  }
  valuesOfFieldChanged(row);
  if (edited_) edited_(row);
  return true;
}

// Compares fields rather than rows, so a field listed under two labels is repainted in both
// places. Only this page's cells are signalled.
void ParamPageModel::valuesOfFieldChanged(const ParamInfo& changed) {
  for (size_t c = 0; c < categories_.size(); ++c)
    for (size_t r = 0; r < categories_[c].rows.size(); ++r)
      if (categories_[c].rows[r]->field == changed.field) {
        const QModelIndex cell = createIndex(static_cast<int>(r), ValueColumn, c + 1);
        emit dataChanged(cell, cell);
      }
}

Qt::ItemFlags ParamPageModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const ParamInfo* row = param(index);
  // A category can be expanded but neither selected nor edited.
  if (!row) return Qt::ItemIsEnabled;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  // A bool cell is checkable instead of editable, so it switches through Qt::CheckStateRole and
  // opens no text editor.
  if (index.column() == ValueColumn)
    flags |= row->kind == ParamKind::Bool ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  return flags;
}

QVariant ParamPageModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == LabelColumn ? QString("Name") : QString("Value");
}

}  // namespace corvane
