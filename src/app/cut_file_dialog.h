#pragma once
// The dialog of File > Export cut files...: the format, the paper of a PDF and the seam allowance.

#include <QDialog>

#include "cutfiles/cut_files.h"

class QComboBox;
class QDoubleSpinBox;

namespace corvane {

// What the designer chose.
struct CutFileChoice {
  CutFormat format = CutFormat::Svg;
  CutPaper paper = CutPaper::A4;
  double allowanceMm = 10;  // "seam allowance"
};

// The file filter and extension of a format: "SVG cut files (*.svg)", "svg".
QString cutFileFilter(CutFormat format);
QString cutFileSuffix(CutFormat format);

class CutFileDialog : public QDialog {
 public:
  CutFileDialog(const CutFileChoice& start, QWidget* parent = nullptr);
  CutFileChoice choice() const;
  QComboBox& formatBox() { return *format_; }
  QComboBox& paperBox() { return *paper_; }
  QDoubleSpinBox& allowanceBox() { return *allowance_; }

 private:
  QComboBox* format_;
  QComboBox* paper_;
  QDoubleSpinBox* allowance_;
};

}  // namespace corvane
