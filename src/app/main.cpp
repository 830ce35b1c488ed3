// corvane: the desktop application. `corvane [PROJECT.xml]` opens the project at start.

#include <QApplication>

#include "app/app_startup.h"

int main(int argc, char** argv) {
  corvane::requestViewSurfaceFormat();
  QApplication application(argc, argv);
  return corvane::runApplication(application);
}
