#pragma once
// The main window "NAME — Tarvelle": the design view in the middle, the tool bar, the status bar
// (which also shows every error the console shows), the parameter panel docked on the right, the
// fold sliders and the console tabbed in the bottom dock, and the menu bar with every command. The
// docks' places and sizes are kept between sessions; keys typed while a panel has the focus reach
// the view unless that panel uses them (see ViewKeyRouter).
// Commands of the command table run here exactly as corvane-cli runs them: a dialog supplies the
// file, the design is rebuilt while the view keeps its last picture and input waits, then the
// view redraws. Every change of the design is an undo step; the title names the open project and
// marks unsaved changes, which are never lost without a question (closing, opening another
// project, "clear") and are copied to a recovery project in the background.

#include <QMainWindow>
#include <QMap>
#include <memory>

#include "app/menu_layout.h"
#include "model/sketch_view.h"

class QDockWidget;
class QMenu;
class QToolBar;
class QUndoStack;

namespace corvane {

struct Command;
class CCorvaneView;
class CDlgPara;
class CSliderDlg;
class BackgroundProgress;
class ConsolePane;
class ViewKeyRouter;
class DesignRecovery;
class DesignUndoStack;
class SeamReportPanel;
class StatusProgress;
class UserDialogs;
class Workbench;
enum class HistoryWalk;

class CMainFrame : public QMainWindow {
 public:
  // `workbench` and `dialogs` (not owned) must outlive the window.
  CMainFrame(Workbench& workbench, UserDialogs& dialogs);
  ~CMainFrame() override;

  CCorvaneView& view() { return *view_; }
  QToolBar& toolBar() { return *toolBar_; }
  QDockWidget& parameterPanel() { return *parameterPanel_; }
  QDockWidget& sliderPanel() { return *sliderPanel_; }
  QDockWidget& seamPanel() { return *seamPanel_; }
  SeamReportPanel& seamReport() { return *seamReport_; }
  QDockWidget& consolePanel() { return *consolePanel_; }
  ConsolePane& consolePane() { return *console_; }
  BackgroundProgress& backgroundProgress() { return *backgroundProgress_; }
  CDlgPara& paramBar() { return *paramBar_; }
  CSliderDlg& sliderBar() { return *sliderBar_; }
  // The menu action of a command, or null.
  QAction* action(const QString& group, const QString& name) const;

  // Runs a command of the command table with `file` as the chosen file (ignored by commands
  // without one); the same path as its menu item after the dialog. False when it failed.
  bool runCommand(const Command& command, const QString& file);
  // "Load Shapes" of `path`, as the command line asks at start-up.
  bool loadProjectFile(const QString& path);

  // main_frame_document.cpp
  // The steps of the design's history, as the Edit menu undoes and redoes them; clean while the
  // design is as it was loaded or last saved.
  QUndoStack& undoStack();
  // The open project's file (absolute), or "" for a design that has none yet.
  const QString& projectPath() const { return projectPath_; }
  // The open project's file name, "Untitled" without one.
  QString projectName() const;
  // Saves the design to its project file through "Save Shapes" (asking for one when it has none);
  // false when the save failed or was cancelled.
  bool save();
  // Asks for a file and saves the design there, which becomes the open project.
  bool saveAs();
  // With unsaved changes, asks "Save changes to NAME?": true when the caller may go on (saved or
  // discarded), false when the user cancelled or the save failed. True at once without changes.
  bool settleUnsavedChanges();
  // Keeps a recovery copy of unsaved changes in `folder` (see DesignRecovery); null until enabled.
  DesignRecovery* enableRecovery(const QString& folder);
  DesignRecovery* recovery() { return recovery_.get(); }
  // When an earlier session left a recovery copy, asks whether to restore it: yes loads it as an
  // unsaved design of its original project, no removes it. True when a design was restored.
  bool offerRecovery();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // main_frame_menus.cpp
  void buildMenus();
  QAction* makeAction(QMenu& menu, const MenuEntry& entry);
  void fillRecentFiles();
  void buildToolBar();
  void refreshChecks();

  QAction* makeHistoryAction(QMenu& menu, const QString& name);

  // main_frame_commands.cpp
  void runFromMenu(const Command& command);
  // runCommand without taking a loaded or saved file as the open project.
  bool executeCommand(const Command& command, const QString& file);
  void runWindowCommand(const QString& name);
  void captureScreen();
  void rotateCamera();
  void rerenderForTexture();
  void redrawView();

  void buildDocks(const SketchView& sliderView);
  // The docks as the last session left them (or the first-start layout), and back into the settings.
  void restoreLayout();
  void saveLayout();
  void toggleDock(QDockWidget& dock);
  // After a parameter edit: the picture shows it at once.
  void parameterEdited();

  // main_frame_making.cpp
  // The "Seams" panel, hidden until shown from the View menu or by "doSewOptimize"; it follows
  // every step of the design.
  void buildSeamPanel();
  // Shows the selected patch's seam report in the panel; after "doSewOptimize" (`afterSewing`) also
  // the panel itself and, for seams whose arcs differ, the first of them in the status bar.
  void refreshSeamReport(bool afterSewing);
  // File > Export cut files...: the dialog, then the file; the allowance chosen becomes "seam
  // allowance" (one design step).
  void exportCutFiles();

  // main_frame_document.cpp
  void setUpDocument();
  // After a command succeeded: a loaded or saved file becomes the open project, "clear" leaves
  // an untitled one.
  void adoptProject(const QString& commandName, const QString& file);
  void setProjectPath(const QString& path);
  void showTitle();
  // The folder file dialogs start in: the open project's.
  QString dialogFolder() const;
  bool walkHistory(HistoryWalk direction);
  // The view, the sliders and the parameter panel show the design after it changed under them.
  void showChangedDesign();
  void designMoved();

  Workbench& workbench_;
  UserDialogs& dialogs_;
  CCorvaneView* view_;
  std::unique_ptr<StatusProgress> progress_;
  QToolBar* toolBar_ = nullptr;
  QDockWidget* parameterPanel_ = nullptr;
  QDockWidget* sliderPanel_ = nullptr;
  QDockWidget* seamPanel_ = nullptr;
  SeamReportPanel* seamReport_ = nullptr;
  int cutFormat_ = 0, cutPaper_ = 0;  // of the last cut-file export: CutFormat, CutPaper
  QDockWidget* consolePanel_ = nullptr;
  ConsolePane* console_ = nullptr;
  std::unique_ptr<BackgroundProgress> backgroundProgress_;
  std::unique_ptr<ViewKeyRouter> keyRouter_;
  bool layoutRestored_ = false;
  CDlgPara* paramBar_ = nullptr;
  CSliderDlg* sliderBar_ = nullptr;
  QMenu* recentMenuAnchor_ = nullptr;  // the File menu, where the recent files stand
  QAction* recentPlaceholder_ = nullptr;
  QList<QAction*> recentActions_;
  QMap<QString, QAction*> actions_;  // by "group/name"
  std::unique_ptr<DesignUndoStack> undo_;
  std::unique_ptr<DesignRecovery> recovery_;
  QString projectPath_;
};

}  // namespace corvane
