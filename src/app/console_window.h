#pragma once
// The "Console" window: a separate top-level text window, always on top and without a close
// button, that shows every message of console() in order, errors in red. While it is installed
// it is the console's sink; the window outlives nothing it shows, and closing it is impossible,
// so it can never end the application.

#include <QPlainTextEdit>

#include "numerics/console.h"

namespace corvane {

class ConsoleWindow : public QPlainTextEdit, public ConsoleSink {
 public:
  ConsoleWindow();
  ~ConsoleWindow() override;

  // Becomes console()'s sink until destruction (the previous sink is restored then).
  void install();
  void write(ConsoleStream stream, std::string_view text) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool installed_ = false;
  ConsoleSink* previous_ = nullptr;
};

}  // namespace corvane
