#pragma once
// The menu bar of the main window: every command in its menu and order. Core commands run from
// the command table (commands/command_table.h), as corvane-cli runs them; window commands act on
// the window itself; commands whose feature has not been built yet say so in the status bar.

#include <vector>

namespace corvane {

enum class MenuEntryKind {
  Core,         // a command of the command table, by name
  Window,       // a command of the window (view, camera, tool bar, About, Save, Exit)
  History,      // undo or redo, named by the step they take
  Disabled,     // shown greyed, does nothing
  RecentFiles,  // the recent-file list (a greyed placeholder while it is empty)
};

struct MenuEntry {
  const char* group;  // the menu: "File", "Edit", "View", "status", "Help", "Test", "thickFold"
  const char* name;   // the command's name
  MenuEntryKind kind;
  const char* text = nullptr;  // the menu text where it differs from the name
};

// The entries in menu order; the entries of one menu stand together, the menus in the order of
// the menu bar.
const std::vector<MenuEntry>& menuLayout();

// The menu text of an entry.
inline const char* menuText(const MenuEntry& entry) { return entry.text ? entry.text : entry.name; }

}  // namespace corvane
