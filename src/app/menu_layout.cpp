/*
 * Holds the menu bar as one constant table that CMainFrame walks from top to bottom, both to
 * create the actions and to refresh their ticks. An entry's group and name form the key of its
 * action, and its kind decides what a click does. The position of a line is therefore the position
 * in the menu, and the lines of one group must stay together.
 */
#include "app/menu_layout.h"

namespace corvane {

// The table is built on the first call and lives until the program ends, so references to its
// entries may be kept.
const std::vector<MenuEntry>& menuLayout() {
  using K = MenuEntryKind;
  // A name is more than a label: findCommand, shortcutOf and the tool bar look it up, so a rename
  // must be made there too. The fourth field changes only the visible text: "E&xit" is shown with
  // x as access key, while the action stays "File/Exit". Without it, menuText shows the name.
  static const std::vector<MenuEntry> entries = {
      {"File", "Save", K::Window, "&Save"},
      {"File", "Save Shapes", K::Core, "Save Shapes &As..."},
      {"File", "Load Shapes", K::Core},
      {"File", "CaptureScreen", K::Window},
      {"File", "ImportModel", K::Core},
      {"File", "Export2Obj", K::Core},
      {"File", "ImportPts", K::Core},
      {"File", "ImportPtsWithColor", K::Core},
      {"File", "ExportPTS", K::Core},
      {"File", "Recent File", K::RecentFiles},
      {"File", "save_borderPts", K::Core},
      {"File", "clear", K::Core},
      {"File", "Exit", K::Window, "E&xit"},
      {"Edit", "Undo", K::History},
      {"Edit", "Redo", K::History},
      {"Edit", "doDeform", K::Core},
      {"Edit", "refineShape", K::Core},
      {"Edit", "calcFoldField", K::Core},
      {"Edit", "calcKinematics", K::Core},
      {"Edit", "updateAnistropy", K::Core},
      {"Edit", "clearSewing", K::Core},
      {"Edit", "clearInput", K::Core},
      {"Edit", "delete sketch", K::Core},
      {"View", "Toolbar", K::Window, "&Toolbar"},
      {"View", "Status Bar", K::Window, "&Status Bar"},
      {"View", "SaveCamera", K::Window},
      {"View", "LoadCamera", K::Window},
      {"View", "Parameter panel", K::Window},
      {"View", "Fold sliders", K::Window},
      {"View", "Console", K::Window},
      {"status", "paramBrush", K::Core},
      {"status", "pickParam", K::Core},
      {"status", "SketchFold", K::Disabled},
      {"status", "rotateCamera", K::Window},
      {"status", "SewModeSwitch", K::Core},
      {"Help", "About", K::Window, "&About Corvane..."},
      {"Test", "testFoldletSum", K::Core},
      {"Test", "updatenormal", K::Core},
      {"Test", "rerenderForTexture", K::Window},
      {"Test", "resetResolution", K::Core},
      {"Test", "doSewOptimize", K::Core},
      {"Test", "generateStreamLine", K::Core},
      {"Test", "createBaseGrid", K::Core},
      {"Test", "loadRelaxGridize", K::Core},
      {"Test", "stepShpMatch", K::Core},
      {"Test", "scaleAllFoldAng", K::Core},
      {"Test", "setAllFoldWidth", K::Core},
      {"Test", "setAllFoldHintParam", K::Core},
      {"Test", "setSelectFoldHintParam", K::Core},
      {"thickFold", "random", K::Core},
      {"thickFold", "testThickFold", K::Core},
      {"thickFold", "updateLengthThickness", K::Core},
  };
  return entries;
}

}  // namespace corvane
