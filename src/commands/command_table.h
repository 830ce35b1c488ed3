#pragma once
// The commands of the system, by their menu names. The desktop application's menus and
// corvane-cli both run commands from this table; a command that needs a file (a path the
// desktop application asks for in a dialog) receives it as its argument.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class Workbench;

enum class CommandFile {
  None,  // no file
  Open,  // reads the file
  Save,  // writes the file
};

struct Command {
  const char* name;   // as on the menu, e.g. "Load Shapes"
  const char* group;  // the menu it sits in: "File", "Edit", "View", "status", "Test", ...
  int id;             // command identifier
  CommandFile file;
  const char* filter;  // file-dialog filter for commands with a file, "" otherwise
  const char* help;    // one line for --help
  // Runs the command; `file` is the chosen path (empty for commands without a file). Returns
  // false when the command reported a failure on the console.
  std::function<bool(Workbench&, const std::string& file)> run;
  // For commands that switch something on and off: whether it is on (the menu's check mark).
  // Empty for the others.
  std::function<bool(const Workbench&)> checked = {};
};

const std::vector<Command>& commandTable();
const Command* findCommand(std::string_view name);

// Runs `command` as one design edit named by it ("Undo doSewOptimize"): a command that changed the
// design can be taken back. Opening a project starts a new history. Returns the command's answer.
bool runDesignCommand(Workbench& workbench, const Command& command, const std::string& file);

// The steps that walk the design's history, named as the command line and the menus name them.
inline constexpr const char* kUndoStepName = "undo";
inline constexpr const char* kRedoStepName = "redo";

}  // namespace corvane
