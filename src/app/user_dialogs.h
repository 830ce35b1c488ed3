#pragma once
// Everything the window asks the user through a dialog: a file to open or to save, whether to save
// changes, a yes-or-no question and the About box. The application uses the platform's dialogs;
// tests install a scripted answer.

#include <QString>

class QWidget;

namespace corvane {

struct CutFileChoice;

// The answers to "Save changes to NAME?".
enum class UnsavedChoice { Save, Discard, Cancel };

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // The chosen file, or an empty string when the user cancelled. `filter` is in Qt's form
  // ("desc (pattern);;desc (pattern)"); the dialog starts in `folder` (the working folder when empty).
  virtual QString openFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) = 0;
  // Asks before overwriting an existing file; `defaultName` is offered first (may be empty).
  virtual QString saveFile(QWidget* parent, const QString& title, const QString& filter, const QString& defaultName,
                           const QString& folder) = 0;
  // "Save changes to `projectName`?" with Save, Discard and Cancel.
  virtual UnsavedChoice askToSaveChanges(QWidget* parent, const QString& projectName) = 0;
  // A question answered yes or no.
  virtual bool askYesNo(QWidget* parent, const QString& question) = 0;
  virtual void about(QWidget* parent) = 0;
  // The cut-file dialog (format, paper, seam allowance), starting from `choice`; false when cancelled.
  virtual bool askCutFileOptions(QWidget* parent, CutFileChoice& choice) = 0;
};

// The platform's file dialogs and message boxes.
class PlatformDialogs : public UserDialogs {
 public:
  QString openFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) override;
  QString saveFile(QWidget* parent, const QString& title, const QString& filter, const QString& defaultName,
                   const QString& folder) override;
  UnsavedChoice askToSaveChanges(QWidget* parent, const QString& projectName) override;
  bool askYesNo(QWidget* parent, const QString& question) override;
  void about(QWidget* parent) override;
  bool askCutFileOptions(QWidget* parent, CutFileChoice& choice) override;
};

// Turns a filter written as "desc|pattern|desc|pattern||" into Qt's "desc (pattern);;..." form;
// a description that already ends with its pattern in parentheses is kept as it is, and
// ";"-separated patterns become blank-separated.
QString qtFileFilter(const char* pairs);

// The suffix of the first pattern of a Qt filter without its dot ("xml" for "X (*.xml)"), or an
// empty string when it names none.
QString defaultSuffix(const QString& qtFilter);

}  // namespace corvane
