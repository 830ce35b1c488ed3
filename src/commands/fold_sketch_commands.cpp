/*
 * Adds the commands that change the folds of a design to the table being built. Each one passes
 * the scene, the sheet parameters and a view made from the workbench's render options to a
 * function of the sketching or meshing code. The bulk commands share one builder and always report
 * success, while the others pass on the answer of the function they call.
 */
#include "commands/fold_sketch_commands.h"

#include "meshing/fold_refresh.h"
#include "model/workbench.h"
#include "sketching/fold_bulk.h"
#include "sketching/fold_sketch.h"

namespace corvane {

namespace {

// Commands reach the view only through the render options; the desktop view redraws after them.
SketchView commandView(Workbench& wb) { return SketchView{.renderOptions = &wb.renderOptions}; }

// A bulk fold command (menu "Test"): does nothing, silently, without a selected patch.
Command bulkCommand(const char* name, int id, const char* help,
                    bool (*run)(Scene&, const SheetParams&, const SketchView&)) {
  // The lambda keeps a copy of the function pointer and drops its result, so a run without a
  // selected patch is not reported as a failure. `name` and `help` are stored as bare pointers and
  // must outlive the table, as string literals do.
  return {name, "Test", id, CommandFile::None, "", help, [run](Workbench& wb, const std::string&) {
            run(*wb.scene, wb.sheetParams, commandView(wb));
            return true;
          }};
}

}  // namespace

void appendFoldSketchCommands(std::vector<Command>& commands) {
  commands.push_back({"delete sketch", "Edit", 32808, CommandFile::None, "",
                      "delete the selected folds of the selected patch", [](Workbench& wb, const std::string&) {
                        return deleteSelectedFolds(wb.sheetParams, *wb.scene, commandView(wb));
                      }});
  commands.push_back(bulkCommand("setAllFoldHintParam", 32810,
                                 "every fold of the selected patch: width 1 - allSharp, angle allBend",
                                 setAllFoldHintParam));
  commands.push_back(bulkCommand("setSelectFoldHintParam", 32811,
                                 "the selected folds: width 1 - allSharp, angle allBend", setSelectFoldHintParam));
  // Works on the current angles, so runs add up: with allBendScale 0.5, a 90 degree fold goes to
  // 45 and then to 22.5.
  commands.push_back(bulkCommand("scaleAllFoldAng", 32812,
                                 "multiply every fold angle of the selected patch by allBendScale", scaleAllFoldAng));
  commands.push_back(
      bulkCommand("setAllFoldWidth", 32813, "every fold of the selected patch: width 1 - allSharp", setAllFoldWidth));
  commands.push_back(
      {"updateAnistropy", "Edit", 32804, CommandFile::None, "",
       "apply pattern aniso and width aniso to the selected patch and refold it",
       [](Workbench& wb, const std::string&) { return updateAnisotropy(wb.sheetParams, *wb.scene, commandView(wb)); }});
  commands.push_back({"clearInput", "Edit", 32802, CommandFile::None, "",
                      "remove every fold and sewing arc of the selected patch, then refold every patch",
                      [](Workbench& wb, const std::string&) {
                        // Kept until after the refold, which runs whatever clearInput answered and
                        // covers every patch, not just the selected one. The command's answer is
                        // clearInput's alone.
                        const bool cleared = clearInput(*wb.scene);
                        deformEveryPatch(*wb.scene, wb.sheetParams);
                        return cleared;
                      }});
}

}  // namespace corvane
