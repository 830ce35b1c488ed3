#include "app/param_item_delegate.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QSpinBox>
#include <algorithm>
#include <functional>
#include <limits>

#include "app/param_page_model.h"

namespace corvane {

namespace {

// The int bounds of a row's range.
int spinBound(double bound) {
  // A double holds both int limits exactly. Clamping comes before the cast because converting a
  // value outside the int range is undefined; a bound of 1e12 becomes 2147483647.
  constexpr double low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(bound, low, high));
}

QIcon swatch(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour);
  return QIcon(pixmap);
}

// The editor of a colour: its text form, with a button that shows the colour and opens a picker;
// `chosen` is called when the picker was closed with a colour.
QLineEdit* colourEditor(QWidget* parent, const QString& label, std::function<void(QWidget*)> chosen) {
  auto* edit = new QLineEdit(parent);
  QAction* pick = edit->addAction(swatch(Qt::white), QLineEdit::TrailingPosition);
  pick->setToolTip("Choose a colour");
  // Returns false and leaves the colour untouched when the text does not parse.
  const auto colourOf = [edit](QColor& colour) {
    int value = 0;
    if (!parseColour(edit->text().toStdString(), value)) return false;
    const ColourChannels c = colourChannels(value);
    colour = QColor(c.red, c.green, c.blue);
    return true;
  };
  QObject::connect(pick, &QAction::triggered, edit, [edit, label, colourOf, chosen] {
    QColor colour;
    // The result can be ignored: if the text is not a colour, the picker still opens, with a
    // default one.
    colourOf(colour);
    colour = QColorDialog::getColor(colour, edit, label);
    // An invalid colour means the dialog was cancelled; the text stays and the editor remains
    // open.
    if (!colour.isValid()) return;
    edit->setText(QString::fromStdString(colourText(colourValue({colour.red(), colour.green(), colour.blue()}))));
    // Called after the text is set, because committing reads the text from the editor.
    chosen(edit);
  });
  // While the text is half typed and does not parse, the button keeps the last colour it showed.
  QObject::connect(edit, &QLineEdit::textChanged, pick, [pick, colourOf] {
    QColor colour;
    if (colourOf(colour)) pick->setIcon(swatch(colour));
  });
  return edit;
}

}  // namespace

ParamItemDelegate::ParamItemDelegate(const ParamPageModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* ParamItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  const ParamInfo* row = model_.param(index);
  if (!row) return QStyledItemDelegate::createEditor(parent, option, index);
  switch (row->kind) {
    case ParamKind::Int: {
      auto* spin = new QSpinBox(parent);
      spin->setRange(spinBound(row->range.low), spinBound(row->range.high));
      return spin;
    }
    case ParamKind::Enum: {
      auto* list = new QComboBox(parent);
      for (const char* name : row->enumNames) list->addItem(name);
      // A value chosen from the list is written at once (the picture shows it), and the editor closes.
      auto* self = const_cast<ParamItemDelegate*>(this);
      connect(list, &QComboBox::activated, self, [self, list] {
        emit self->commitData(list);
        emit self->closeEditor(list);
      });
      return list;
    }
    case ParamKind::Colour: {
      // A colour picked is a colour meant: it is written and the editor closes.
      auto* self = const_cast<ParamItemDelegate*>(this);
      return colourEditor(parent, row->label, [self](QWidget* editor) {
        emit self->commitData(editor);
        emit self->closeEditor(editor);
      });
    }
    case ParamKind::Bool:
      return nullptr;  // the cell's check box
    case ParamKind::Double:
    case ParamKind::Rgba:
      break;
  }
  return new QLineEdit(parent);
}

void ParamItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    spin->setValue(text.toInt());
  } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
    // A text not in the list gives index -1, an empty selection, which setModelData then declines
    // to write.
    list->setCurrentIndex(list->findText(text));
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(text);
  }
}

void ParamItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  QString text;
  if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    // Takes in digits typed but not yet turned into the spin box's value.
    spin->interpretText();
    text = QString::number(spin->value());
  } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
    if (list->currentIndex() < 0) return;
    text = list->currentText();
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    text = edit->text();
  } else {
    return;
  }
  // An editor closed without a change writes nothing.
  if (text != index.data(Qt::EditRole).toString()) model->setData(index, text, Qt::EditRole);
}

}  // namespace corvane
