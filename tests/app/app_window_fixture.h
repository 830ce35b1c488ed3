#pragma once
// The shown main window the GUI tests work on, with dialogs answered from a script.

#include <QTest>
#include <deque>
#include <filesystem>

#include "app/corvane_view.h"
#include "app/main_frame.h"
#include "app/user_dialogs.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {

// Answers dialogs from a script: each file dialog takes the next answer (an empty one cancels).
class ScriptedDialogs : public UserDialogs {
 public:
  std::deque<QString> answers;
  QStringList asked;         // the titles of the file dialogs, in order
  QStringList defaultNames;  // what the save dialogs offered first
  int aboutBoxes = 0;

  QString openFile(QWidget*, const QString& title, const QString&) override { return next(title); }
  QString saveFile(QWidget*, const QString& title, const QString&, const QString& defaultName) override {
    defaultNames << defaultName;
    return next(title);
  }
  void about(QWidget*) override { ++aboutBoxes; }

 private:
  QString next(const QString& title) {
    asked << title;
    if (answers.empty()) return {};
    QString answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// A shown main window of a fixed size over its own workbench; the scratch folder holds a copy of
// the tote example (loading changes the working folder to the project's).
struct Window {
  testing::ScratchDir dir;
  Workbench workbench;
  ScriptedDialogs dialogs;
  CMainFrame frame{workbench, dialogs};

  Window() {
    frame.resize(1000, 640);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame)) qWarning("the main window was not shown in time");
  }

  void trigger(const char* group, const char* name) {
    QAction* action = frame.action(group, name);
    QVERIFY2(action, name);
    action->trigger();
  }

  bool loadTote() {
    std::filesystem::copy(testing::sourceDir() / "examples" / "tote", dir / "tote",
                          std::filesystem::copy_options::recursive);
    return frame.loadProjectFile(QString::fromStdString((dir / "tote" / "tote.xml").string()));
  }

  QImage frameImage() { return frame.view().currentFrame().convertToFormat(QImage::Format_RGB888); }
};

}  // namespace corvane
