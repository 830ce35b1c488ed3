#pragma once
// The main window of the GUI tests: shown at a fixed size over its own workbench, with dialogs
// answered from a script, and ways to look at the view's picture and to drive it as a user does.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSettings>
#include <QTest>
#include <deque>
#include <filesystem>

#include "app/corvane_view.h"
#include "app/cut_file_dialog.h"
#include "app/main_frame.h"
#include "app/user_dialogs.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {

namespace fs = std::filesystem;

// Answers dialogs from a script: each file dialog takes the next answer (an empty one cancels),
// each "Save changes?" the next choice (Discard when none is left), each yes-or-no question the
// next answer (no when none is left).
class ScriptedDialogs : public UserDialogs {
 public:
  std::deque<QString> answers;
  std::deque<UnsavedChoice> choices;
  std::deque<bool> yesNo;
  QStringList asked;         // the titles of the file dialogs, in order
  QStringList defaultNames;  // what the save dialogs offered first
  QStringList folders;       // the folders the file dialogs started in
  QStringList questions;     // the questions asked, in order
  int aboutBoxes = 0;

  QString openFile(QWidget*, const QString& title, const QString&, const QString& folder) override {
    folders << folder;
    return next(title);
  }
  QString saveFile(QWidget*, const QString& title, const QString&, const QString& defaultName,
                   const QString& folder) override {
    defaultNames << defaultName;
    folders << folder;
    return next(title);
  }
  UnsavedChoice askToSaveChanges(QWidget*, const QString& projectName) override {
    questions << "Save changes to " + projectName + "?";
    return take(choices, UnsavedChoice::Discard);
  }
  bool askYesNo(QWidget*, const QString& question) override {
    questions << question;
    return take(yesNo, false);
  }
  void about(QWidget*) override { ++aboutBoxes; }
  // Each cut-file dialog takes the next choice (cancelled when none is left) and records the
  // allowance it offered.
  std::deque<CutFileChoice> cutFiles;
  QList<double> offeredAllowances;
  bool askCutFileOptions(QWidget*, CutFileChoice& choice) override {
    offeredAllowances << choice.allowanceMm;
    if (cutFiles.empty()) return false;
    choice = cutFiles.front();
    cutFiles.pop_front();
    return true;
  }

 private:
  QString next(const QString& title) {
    asked << title;
    return take(answers, QString());
  }
  template <typename T>
  static T take(std::deque<T>& script, T otherwise) {
    if (script.empty()) return otherwise;
    T answer = script.front();
    script.pop_front();
    return answer;
  }
};

// Every window starts from the first-start layout: what an earlier test's window left in the
// (scratch) settings is forgotten.
struct FirstStartSettings {
  FirstStartSettings() {
    QSettings settings;
    settings.remove("window");
    settings.remove("console");
  }
};

// A shown main window of a fixed size over its own workbench; the scratch folder holds a copy of
// the tote example.
struct Window {
  testing::ScratchDir dir;
  Workbench workbench;
  ScriptedDialogs dialogs;
  FirstStartSettings firstStart;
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
    fs::copy(testing::sourceDir() / "examples" / "tote", dir / "tote", fs::copy_options::recursive);
    return frame.loadProjectFile(QString::fromStdString((dir / "tote" / "tote.xml").string()));
  }

  QImage frameImage() { return frame.view().currentFrame().convertToFormat(QImage::Format_RGB888); }
};

inline bool isGrey(QRgb p, int level, int tolerance = 2) {
  return std::abs(qRed(p) - level) <= tolerance && std::abs(qGreen(p) - level) <= tolerance &&
         std::abs(qBlue(p) - level) <= tolerance;
}

inline bool isColoured(QRgb p) {
  const int high = std::max({qRed(p), qGreen(p), qBlue(p)}), low = std::min({qRed(p), qGreen(p), qBlue(p)});
  return high - low > 60;
}

// The fraction of the pixels of columns [x0, x1) that pass `test`.
template <typename Test>
double share(const QImage& image, int x0, int x1, Test test) {
  long hits = 0, all = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = x0; x < x1; ++x, ++all) hits += test(image.pixel(x, y));
  return all ? double(hits) / all : 0;
}

// Sends a mouse event to `view` at logical position `at` with the held buttons and modifiers.
inline void sendMouse(CCorvaneView& view, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, at, view.mapToGlobal(at), button, held, modifiers);
  QCoreApplication::sendEvent(&view, &event);
}

// A left-button drag through `points` (press at the first, release at the last), the pointer
// passing every few pixels, with `modifiers` held throughout.
inline void leftDrag(CCorvaneView& view, const QList<QPointF>& points, Qt::KeyboardModifiers modifiers) {
  sendMouse(view, QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton, modifiers);
  for (qsizetype i = 1; i < points.size(); ++i) {
    const QPointF a = points[i - 1], b = points[i];
    const int steps = std::max(1, int(QLineF(a, b).length() / 4));
    for (int k = 1; k <= steps; ++k)
      sendMouse(view, QEvent::MouseMove, a + (b - a) * k / steps, Qt::NoButton, Qt::LeftButton, modifiers);
  }
  sendMouse(view, QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton, modifiers);
}

}  // namespace corvane
