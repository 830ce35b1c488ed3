#include "app/app_startup.h"

#include <QApplication>
#include <QScreen>
#include <QSurfaceFormat>

#include "app/console_pane.h"
#include "app/design_recovery.h"
#include "app/main_frame.h"
#include "app/user_dialogs.h"
#include "model/workbench.h"
#include "numerics/console.h"
#include "numerics/random.h"

namespace corvane {

void requestViewSurfaceFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setVersion(2, 1);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  // The default applies to surfaces created afterwards, so it is set only once the format is
  // complete.
  QSurfaceFormat::setDefaultFormat(format);
}

void nameApplication() {
  QCoreApplication::setOrganizationName("Local AppWizard-Generated Applications");
  QCoreApplication::setApplicationName("Corvane");
  QCoreApplication::setApplicationVersion("1.0");
}

int runApplication(QApplication& application) {
  nameApplication();
  Workbench& workbench = createWorkbench();
  PlatformDialogs dialogs;
  int status = 0;
  {
    CMainFrame frame(workbench, dialogs);
    // Every message from here on shows in the console dock (the dock goes with the window).
    frame.consolePane().install();
    const unsigned seed = seedRandomEngineFromClock();
    console().outf("random seed %u (corvane-cli --seed=%u draws the same numbers)\n", seed, seed);
    // Without a window manager "maximised" means nothing: the frame is given the screen first.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) frame.setGeometry(screen->availableGeometry());
    frame.showMaximized();
    frame.activateWindow();  // the keyboard and the shortcuts work at once, with or without a window manager
    frame.enableRecovery(defaultRecoveryFolder());
    const bool restored = frame.offerRecovery();
    const QStringList arguments = application.arguments();
    if (arguments.size() > 1) {
      if (restored)
        console().outf("%s is not opened: the restored design is open\n", arguments[1].toUtf8().constData());
      else
        frame.loadProjectFile(arguments[1]);
    }
    status = application.exec();
  }
  destroyWorkbench();
  return status;
}

}  // namespace corvane
