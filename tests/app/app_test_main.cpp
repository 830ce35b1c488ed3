// The GUI tests: the window of the desktop application on a real X display (run under xvfb-run;
// Qt's offscreen platform cannot host the OpenGL view).

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_startup.h"
#include "app_test_classes.h"

int main(int argc, char** argv) {
  corvane::requestViewSurfaceFormat();
  QApplication application(argc, argv);
  corvane::nameApplication();
  // The recent-file list goes to a scratch settings folder, not the user's.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  int failures = 0;
  {
    corvane::AppPartsTest parts;
    failures += QTest::qExec(&parts, argc, argv);
  }
  {
    corvane::AppWindowTest window;
    failures += QTest::qExec(&window, argc, argv);
  }
  {
    corvane::AppViewTest view;
    failures += QTest::qExec(&view, argc, argv);
  }
  {
    corvane::AppDocumentTest document;
    failures += QTest::qExec(&document, argc, argv);
  }
  {
    corvane::ParamGridTest grid;
    failures += QTest::qExec(&grid, argc, argv);
  }
  {
    corvane::ParamPanelTest panel;
    failures += QTest::qExec(&panel, argc, argv);
  }
  return failures == 0 ? 0 : 1;
}
