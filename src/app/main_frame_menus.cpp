/*
 * Builds the window's menus from menuLayout() and its tool bar from the actions made for them,
 * then keeps their ticks and the recent-file entries current. buildMenus stores each action under
 * "group/name", and that pair is how the tool bar and refreshChecks find it again, so the menus
 * have to be built first. Ticks are never kept by hand: refreshChecks reads them anew from the
 * workbench and the widgets.
 */
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "app/main_frame.h"
#include "app/recent_files.h"
#include "app/tool_icons.h"
#include "commands/command_table.h"
#include "model/workbench.h"

namespace corvane {

namespace {

// Null for entries of the other kinds. The name of a Core entry must be known to findCommand,
// since makeAction uses the result without a test.
const Command* coreCommand(const MenuEntry& entry) {
  return entry.kind == MenuEntryKind::Core ? findCommand(entry.name) : nullptr;
}

// The match is on the entry's name alone, whatever its menu. Other names get an empty sequence,
// which means no shortcut.
QKeySequence shortcutOf(const QString& name) {
  if (name == "Load Shapes") return QKeySequence::Open;
  if (name == "Save") return QKeySequence(Qt::CTRL | Qt::Key_S);
  if (name == "Save Shapes") return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  if (name == "Exit") return QKeySequence(Qt::CTRL | Qt::Key_Q);
  if (name == "About") return QKeySequence::HelpContents;
  return {};
}

}  // namespace

void CMainFrame::buildMenus() {
  QMenu* menu = nullptr;
  QString group;
  for (const MenuEntry& entry : menuLayout()) {
    // A new menu starts whenever the group differs from the previous entry's, so a group split in
    // the layout would appear as two menus of the same name.
    if (!menu || group != entry.group) {
      group = entry.group;
      menu = menuBar()->addMenu(group == "Help" ? "&Help" : group);
    }
    actions_.insert(group + "/" + entry.name, makeAction(*menu, entry));
  }
  // Needs the anchor menu and placeholder that makeAction records while the loop runs.
  fillRecentFiles();
}

QAction* CMainFrame::makeAction(QMenu& menu, const MenuEntry& entry) {
  const QString name = entry.name;
  if (entry.kind == MenuEntryKind::History) return makeHistoryAction(menu, name);
  QAction* action = menu.addAction(menuText(entry));
  action->setShortcut(shortcutOf(name));
  switch (entry.kind) {
    case MenuEntryKind::Core: {
      const Command* command = coreCommand(entry);
      action->setToolTip(command->help);
      action->setStatusTip(command->help);
      // Only a command with a checked function can show a tick; refreshChecks calls that function
      // to set it.
      action->setCheckable(static_cast<bool>(command->checked));
      connect(action, &QAction::triggered, this, [this, command] { runFromMenu(*command); });
      break;
    }
    case MenuEntryKind::Window:
      connect(action, &QAction::triggered, this, [this, name] { runWindowCommand(name); });
      break;
    case MenuEntryKind::Disabled:
      action->setEnabled(false);
      break;
    // Already returned above; the case is here so that the switch names each kind.
    case MenuEntryKind::History:
      break;
    case MenuEntryKind::RecentFiles:
      action->setEnabled(false);
      recentMenuAnchor_ = &menu;
      recentPlaceholder_ = action;
      break;
  }
  return action;
}

// The recent files stand where the greyed "Recent File" placeholder stands while the list is empty.
void CMainFrame::fillRecentFiles() {
  if (!recentMenuAnchor_) return;
  for (QAction* old : recentActions_) {
    recentMenuAnchor_->removeAction(old);
    // Deletion waits for the event loop, so an action whose own handler led here is not destroyed
    // while that handler is still running.
    old->deleteLater();
  }
  recentActions_.clear();
  const QStringList files = recentFiles();
  for (int i = 0; i < files.size(); ++i) {
    // The first file reads "&1 path", which makes its digit the access key. The path is filled in
    // last, so a "%1" inside it is left alone.
    auto* action = new QAction(QString("&%1 %2").arg(i + 1).arg(files[i]), recentMenuAnchor_);
    const QString file = files[i];
    connect(action, &QAction::triggered, this, [this, file] {
      if (settleUnsavedChanges()) loadProjectFile(file);
    });
    // Each action goes directly before the placeholder, so the list keeps its order with the
    // newest file on top. The placeholder is hidden rather than removed because it marks this
    // position.
    recentMenuAnchor_->insertAction(recentPlaceholder_, action);
    recentActions_ << action;
  }
  recentPlaceholder_->setVisible(files.isEmpty());
}

void CMainFrame::buildToolBar() {
  toolBar_ = addToolBar("Toolbar");
  toolBar_->setObjectName("Toolbar");
  toolBar_->setIconSize(QSize(36, 36));
  toolBar_->setMovable(true);
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  const char* buttons[][2] = {{"File", "Load Shapes"},  {nullptr, nullptr},       {"Edit", "delete sketch"},
                              {"status", "pickParam"},  {"status", "paramBrush"}, {nullptr, nullptr},
                              {"Test", "stepShpMatch"}, {"Edit", "refineShape"}};
  for (const auto& button : buttons) {
    if (!button[0]) {
      toolBar_->addSeparator();
      continue;
    }
    // The button shares the menu's action, so its enabled state and tick agree with the menu, and
    // the icon set here belongs to both.
    QAction* item = action(button[0], button[1]);
    item->setIcon(toolIcon(button[1]));
    toolBar_->addAction(item);
  }
}

void CMainFrame::refreshChecks() {
  for (const MenuEntry& entry : menuLayout()) {
    const Command* command = coreCommand(entry);
    // setChecked does not emit triggered, so updating a tick never runs the command.
    if (command && command->checked) action(entry.group, entry.name)->setChecked(command->checked(workbench_));
  }
  action("View", "Toolbar")->setCheckable(true);
  // isHidden() tells whether the bar itself was hidden; isVisible() would also be false while the
  // main window is not yet shown.
  action("View", "Toolbar")->setChecked(toolBar_ && !toolBar_->isHidden());
  action("View", "Status Bar")->setCheckable(true);
  action("View", "Status Bar")->setChecked(!statusBar()->isHidden());
  const std::pair<const char*, QDockWidget*> docks[] = {{"Parameter panel", parameterPanel_},
                                                         {"Fold sliders", sliderPanel_},
                                                         {"Console", consolePanel_},
                                                         {"Seam report", seamPanel_}};
  for (const auto& [name, dock] : docks) {
    action("View", name)->setCheckable(true);
    action("View", name)->setChecked(!dock->isHidden());
  }
}

}  // namespace corvane
