/*
 * Builds the modal file dialogs and message boxes behind the UserDialogs interface and converts
 * the file filters they use. Opening and saving share runFileDialog(), which like the message
 * boxes goes through runModal(), so the keyboard returns to the parent's window. A cancelled
 * dialog comes back as an empty string, as UnsavedChoice::Cancel or as false, depending on the
 * question.
 */
#include "app/user_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>

#include "app/cut_file_dialog.h"

namespace corvane {

namespace {

constexpr const char* kBoxTitle = "Tarvelle";

// The keyboard goes back to the window the dialog stood over: without a window manager nobody else
// gives it back, and the view's keys would do nothing until a click.
int runModal(QDialog& dialog, QWidget* parent) {
  const int result = dialog.exec();
  if (parent) parent->window()->activateWindow();
  return result;
}

QString runFileDialog(QWidget* parent, const QString& title, const QString& filter, const QString& defaultName,
                      const QString& folder, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, title, folder, filter);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);  // saving asks before overwriting
  // Qt appends this suffix to a name typed without one: with the filter "X (*.xml)", "a" becomes
  // "a.xml".
  dialog.setDefaultSuffix(defaultSuffix(filter));
  if (!defaultName.isEmpty()) dialog.selectFile(defaultName);
  if (runModal(dialog, parent) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

QString PlatformDialogs::openFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) {
  return runFileDialog(parent, title, filter, QString(), folder, QFileDialog::AcceptOpen);
}

QString PlatformDialogs::saveFile(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& defaultName, const QString& folder) {
  return runFileDialog(parent, title, filter, defaultName, folder, QFileDialog::AcceptSave);
}

// The buttons carry mnemonics (Alt+S, Alt+D), Escape cancels.
UnsavedChoice PlatformDialogs::askToSaveChanges(QWidget* parent, const QString& projectName) {
  QMessageBox box(QMessageBox::Warning, kBoxTitle, QString("Save changes to %1?").arg(projectName),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  // Only the text changes; the buttons stay Save and Discard to the box, so the comparisons after
  // the dialog still find them.
  box.button(QMessageBox::Save)->setText("&Save");
  box.button(QMessageBox::Discard)->setText("&Discard");
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  runModal(box, parent);
  if (box.clickedButton() == box.button(QMessageBox::Save)) return UnsavedChoice::Save;
  if (box.clickedButton() == box.button(QMessageBox::Discard)) return UnsavedChoice::Discard;
  // Whatever is neither Save nor Discard ends here, Escape and closing the box included, so
  // changes are discarded only on an explicit click or key.
  return UnsavedChoice::Cancel;
}

bool PlatformDialogs::askYesNo(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Question, kBoxTitle, question, QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  // Escape and closing the box count as No.
  return runModal(box, parent) == QMessageBox::Yes;
}

void PlatformDialogs::about(QWidget* parent) {
  QMessageBox box(QMessageBox::Information, "About Corvane", "Corvane, Version 1.0", QMessageBox::Ok, parent);
  runModal(box, parent);
}

// "XML (*.xml)|*.xml|All|*.*||" splits into six parts, the last two empty, and gives "XML
// (*.xml);;All (*.*)". A last part without a partner is ignored.
QString qtFileFilter(const char* pairs) {
  const QStringList parts = QString::fromUtf8(pairs).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString pattern = QString(parts[i + 1]).replace(';', ' ').trimmed();
    if (description.isEmpty() && pattern.isEmpty()) break;  // the closing "||"
    filters << (description.endsWith("(" + pattern + ")") ? description : description + " (" + pattern + ")");
  }
  return filters.join(";;");
}

QString defaultSuffix(const QString& qtFilter) {
  // The pattern wants "(*." followed by word characters: "Images (*.png *.jpg)" gives "png", while
  // "All (*.*)" does not match and gives an empty suffix.
  static const QRegularExpression firstPattern(R"(\(\*\.(\w+))");
  const QRegularExpressionMatch match = firstPattern.match(qtFilter);
  return match.hasMatch() ? match.captured(1) : QString();
}

bool PlatformDialogs::askCutFileOptions(QWidget* parent, CutFileChoice& choice) {
  CutFileDialog dialog(choice, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The caller's choice is overwritten only after the dialog was accepted; cancelling leaves it as
  // it was.
  choice = dialog.choice();
  return true;
}

}  // namespace corvane
