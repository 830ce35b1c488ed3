#pragma once
// The "Console" window: a separate top-level text window, always on top and without a close
// button, that shows every message of console() in order, errors in red. While it is installed
// it is the console's sink, for any thread: a worker thread's messages are handed to the window's
// thread and shown when it next handles events. The user cannot close it, and it keeps no
// application running: it closes when the application ends.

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
  // Closes the window as the application ends; until then every close is refused.
  void closeWithApplication();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void appendMessage(ConsoleStream stream, const QString& text);

  bool installed_ = false;
  bool closing_ = false;
  ConsoleSink* previous_ = nullptr;
};

}  // namespace corvane
