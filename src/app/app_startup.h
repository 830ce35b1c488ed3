#pragma once
// Start-up and exit of the desktop application.

class QApplication;

namespace corvane {

// Asks every OpenGL window for a compatibility-profile context with a 24-bit depth and 8-bit
// stencil buffer; must run before the QApplication exists.
void requestViewSurfaceFormat();

// Names the application for its settings: organisation "Local AppWizard-Generated Applications",
// application "Corvane".
void nameApplication();

// The whole life of the application after the QApplication exists: the workbench, the main window
// (shown maximised) with its console, which receives every message from then on, the random
// generator, the offer to restore the design a crashed session left, else the project that `argv`
// names, the event loop until the main window closes, then the teardown. Returns the exit status.
int runApplication(QApplication& application);

}  // namespace corvane
