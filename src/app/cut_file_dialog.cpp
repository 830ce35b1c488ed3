/*
 * Lets the user edit a CutFileChoice in a modal-style form and reads it back from the widgets. The
 * constructor fills the boxes from the starting choice, and choice() converts them back; in both
 * directions a combo box index is the enumerator's value. The two free functions give the file
 * filter and suffix that go with a format.
 */
#include "app/cut_file_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace corvane {

QString cutFileFilter(CutFormat format) {
  switch (format) {
    case CutFormat::Svg:
      return "SVG cut files (*.svg)";
    case CutFormat::Pdf:
      return "PDF cut files (*.pdf)";
    case CutFormat::Dxf:
      return "DXF cut files (*.dxf)";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

QString cutFileSuffix(CutFormat format) {
  switch (format) {
    case CutFormat::Svg:
      return "svg";
    case CutFormat::Pdf:
      return "pdf";
    case CutFormat::Dxf:
      return "dxf";
  }
  return "";
}

CutFileDialog::CutFileDialog(const CutFileChoice& start, QWidget* parent)
    : QDialog(parent), format_(new QComboBox(this)), paper_(new QComboBox(this)), allowance_(new QDoubleSpinBox(this)) {
  setWindowTitle("Export cut files");
  // The order of the items must follow the values of CutFormat, and that of the papers CutPaper,
  // because indexes are cast to and from them.
  format_->addItems({"SVG", "PDF", "DXF R12"});
  format_->setCurrentIndex(static_cast<int>(start.format));
  paper_->addItems({"A4", "Letter"});
  paper_->setCurrentIndex(static_cast<int>(start.paper));
  // Set by hand for the starting format, as the signal below is not connected yet.
  paper_->setEnabled(start.format == CutFormat::Pdf);
  connect(format_, &QComboBox::currentIndexChanged, this,
          [this](int index) { paper_->setEnabled(index == static_cast<int>(CutFormat::Pdf)); });
  // Range and decimals come before the value, which the spin box fits to them: under its default
  // maximum of 99.99 a start of 150 would be cut down.
  allowance_->setRange(0, 1000);
  allowance_->setDecimals(1);
  allowance_->setSuffix(" mm");
  allowance_->setValue(start.allowanceMm);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout(this);
  form->addRow("Format", format_);
  form->addRow("Paper (PDF)", paper_);
  form->addRow("Seam allowance", allowance_);
  form->addRow(buttons);
}

// Reads the boxes as they stand, after Cancel too, so the dialog's result tells whether to use it.
// The paper is filled in for every format, though its box is enabled only for PDF.
CutFileChoice CutFileDialog::choice() const {
  CutFileChoice choice;
  choice.format = static_cast<CutFormat>(format_->currentIndex());
  choice.paper = static_cast<CutPaper>(paper_->currentIndex());
  choice.allowanceMm = allowance_->value();
  return choice;
}

}  // namespace corvane
