#pragma once
// The main window "Tarvelle": the design view in the middle, the tool bar, the status bar, the
// floating parameter panel and the docked slider panel, and the menu bar with every command.
// Commands of the command table run here exactly as corvane-cli runs them: a dialog supplies the
// file, the design is rebuilt while the view keeps its last picture and input waits, then the
// view redraws.

#include <QMainWindow>
#include <QMap>
#include <memory>

#include "app/menu_layout.h"

class QDockWidget;
class QMenu;
class QToolBar;

namespace corvane {

struct Command;
class CCorvaneView;
class CDlgPara;
class CSliderDlg;
class StatusProgress;
class UserDialogs;
class Workbench;

class CMainFrame : public QMainWindow {
 public:
  // `workbench` and `dialogs` (not owned) must outlive the window.
  CMainFrame(Workbench& workbench, UserDialogs& dialogs);
  ~CMainFrame() override;

  CCorvaneView& view() { return *view_; }
  QToolBar& toolBar() { return *toolBar_; }
  QDockWidget& parameterPanel() { return *parameterPanel_; }
  QDockWidget& sliderPanel() { return *sliderPanel_; }
  CDlgPara& paramBar() { return *paramBar_; }
  CSliderDlg& sliderBar() { return *sliderBar_; }
  // The menu action of a command, or null.
  QAction* action(const QString& group, const QString& name) const;

  // Runs a command of the command table with `file` as the chosen file (ignored by commands
  // without one); the same path as its menu item after the dialog. False when it failed.
  bool runCommand(const Command& command, const QString& file);
  // "Load Shapes" of `path`, as the command line asks at start-up.
  bool loadProjectFile(const QString& path);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // main_frame_menus.cpp
  void buildMenus();
  QAction* makeAction(QMenu& menu, const MenuEntry& entry);
  void fillRecentFiles();
  void buildToolBar();
  void refreshChecks();

  // main_frame_commands.cpp
  void runFromMenu(const Command& command);
  void runWindowCommand(const QString& name);
  void notAvailableYet(const QString& name);
  void captureScreen();
  void rotateCamera();
  void rerenderForTexture();
  void redrawView();

  void placeParameterPanel();

  Workbench& workbench_;
  UserDialogs& dialogs_;
  CCorvaneView* view_;
  std::unique_ptr<StatusProgress> progress_;
  QToolBar* toolBar_ = nullptr;
  QDockWidget* parameterPanel_ = nullptr;
  QDockWidget* sliderPanel_ = nullptr;
  CDlgPara* paramBar_ = nullptr;
  CSliderDlg* sliderBar_ = nullptr;
  QMenu* recentMenuAnchor_ = nullptr;  // the File menu, where the recent files stand
  QAction* recentPlaceholder_ = nullptr;
  QList<QAction*> recentActions_;
  QMap<QString, QAction*> actions_;  // by "group/name"
};

}  // namespace corvane
