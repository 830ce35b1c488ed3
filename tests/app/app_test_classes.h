#pragma once
// The test classes of the GUI test program.

#include <QObject>

namespace corvane {

// Pieces of the window that need no window: filters, the PFM file, event translation, the menu
// layout against the command table, the console pane, the key routing, the LIC worker.
class AppPartsTest : public QObject {
  Q_OBJECT
 private slots:
  void fileFiltersTakeQtForm();
  void pfmHoldsTheBlueChannelBottomRowFirst();
  void qtEventsBecomeViewEvents();
  void menuLayoutHoldsEveryCommandOnceInItsMenu();
  void consolePaneShowsMessagesInOrderErrorsRed();
  void consolePaneShowsChatterOnlyWhenVerbose();
  void consolePaneTakesMessagesFromWorkerThreads();
  void panelsLeaveTheViewItsKeys();
  void streamlineImageWorkerDropsImagesOfAChangedField();
  // app_making_test.cpp
  void seamPanelShowsMismatchedSeamsInRed();
  void cutFileDialogGivesTheChoice();
};

// The main window with its view, menus and commands.
class AppWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void startsWithTitleToolBarAndPanels();
  void loadedToteShowsPatternAndFoldedSheet();
  void everyMenuCommandRunsOnAnEmptyScene();
  void cancelledDialogsWriteNothing();
  void captureScreenWritesABitmapOfTheViewSize();
  void rerenderForTextureWritesTheGreyImage();
  void savedCameraBringsThePictureBack();
  void switchesOfTheStatusMenuAreExclusive();
  void recentFilesListTheLoadedProject();
  void busyWindowWaitsForTheCommandAndShowsItsProgress();
  void runningOutOfMemoryFailsTheCommandAndKeepsTheDesign();
  // app_docks_test.cpp
  void consoleIsABottomDockThatClosesWithTheWindow();
  void dockLayoutPersistsBetweenSessions();
  void viewStaysPutWhenTheSlidersAppear();
  void keysReachTheViewWithoutAClick();
  void parameterEditRepaintsAtOnce();
  void licDisplayNeverShowsAnEmptyFrame();
  // app_modes_test.cpp
  void ctrlDragOfAClosedOutlineMakesAMeshedPatch();
  void shiftDragAcrossAPatchAddsAFoldAndRefoldsThe3dHalf();
  void ctrlZTakesTheFoldStrokeBack();
  // app_making_test.cpp
  void exportCutFilesWritesTheChosenFormat();
  void sewOptimizeShowsTheSeamReport();
};

// The view under the hand: framing on open, pans and wheel notches about the pointer.
class AppViewTest : public QObject {
  Q_OBJECT
 private slots:
  void openedDesignFillsMostOfEachHalf();
  void rightDragCarriesThePointUnderThePointer();
  void wheelNotchKeepsThePointUnderThePointer();
};

// The open design as a document: undo and redo, the title, saving, the question before unsaved
// changes are left, and the recovery copy.
class AppDocumentTest : public QObject {
  Q_OBJECT
 private slots:
  void titleNamesTheProjectAndMarksUnsavedChanges();
  void undoAndRedoWalkTheDesignSteps();
  void parameterEditsAreNamedStepsKeptUpToTheLimit();
  void saveWritesTheOpenProjectAndSaveAsAsks();
  void unsavedChangesAreNeverLeftWithoutAQuestion();
  void recoveryCopyFollowsTheUnsavedDesign();
  void recoveryCopiesAtMostOncePerIntervalAndNeverDuringAnEdit();
  void restoreOfferLoadsTheCopyOrRemovesIt();
  void applicationOffersTheCopyAndDiscardAtExitEndsIt();
};

// The parameter grid's model and editors over a workbench of its own (no window).
class ParamGridTest : public QObject {
  Q_OBJECT
 private slots:
  void pagesHoldTheTableInPanelOrder();
  void valuesShowByKind();
  void editsWriteTheFieldAtOnce();
  void oneFieldUnderTwoLabelsShowsInBoth();
  void valuesChangedElsewhereShowLive();
  void editorsByKindWriteThroughTheModel();
  void pickedColourIsWrittenAtOnce();
  void chosenListValueIsWrittenAtOnce();
};

// The parameter panel and the fold sliders in the main window.
class ParamPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void panelsTakeTheirPlacesInTheWindow();
  void onlyTheChosenTabIsShown();
  void angleSliderDragRefoldsTheSelectedFold();
  void keyStepsAndTheWidthSliderSetTheFolds();
  void aSliderDragIsOneUndoStep();
  void aSliderMoveIsOneRefoldAndOneFrame();
  void widthSliderGrowsToTheRight();
  void slidersWithoutASelectedFoldChangeNothing();
  void meshResoEditTakesEffectAtRefineShape();
};

}  // namespace corvane
