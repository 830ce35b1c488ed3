/*
 * Fills the command table with on/off switches, a normal update and an export entry. The switches
 * share one builder, which pairs an action that flips an int in the workbench with a query that
 * reads the same int back, so the state shown comes from the workbench and is not stored in the
 * command. The brush and pick switches also clear each other's flag.
 */
#include "commands/status_commands.h"

#include "model/workbench.h"
#include "numerics/console.h"

namespace corvane {

namespace {

// Both callbacks are plain function pointers, so the lambdas passed in must capture nothing. The
// command's own lambdas copy the pointers and stay valid after this function returns.
Command toggleCommand(const char* name, int id, const char* help, void (*toggle)(Workbench&),
                      int (*flag)(const Workbench&)) {
  return {name,
          "status",
          id,
          CommandFile::None,
          "",
          help,
          [toggle](Workbench& wb, const std::string&) {
            toggle(wb);
            return true;
          },
          [flag](const Workbench& wb) { return flag(wb) != 0; }};
}

}  // namespace

void toggleParamBrush(Workbench& workbench) {
  SheetParams& params = workbench.sheetParams;
  // Any nonzero value counts as on: 2 becomes 0, and the next call makes it 1.
  params.paramBrush = params.paramBrush ? 0 : 1;
  // This runs when the brush goes off as well, so after a call at most one of the two flags is
  // set.
  params.pickParam = 0;
}

void togglePickParam(Workbench& workbench) {
  SheetParams& params = workbench.sheetParams;
  params.pickParam = params.pickParam ? 0 : 1;
  params.paramBrush = 0;
}

void appendStatusCommands(std::vector<Command>& commands) {
  commands.push_back(toggleCommand("paramBrush", 32814,
                                   "switch the fold-parameter brush of the fold-line mode (switches pickParam off)",
                                   toggleParamBrush, [](const Workbench& wb) { return wb.sheetParams.paramBrush; }));
  commands.push_back(toggleCommand("pickParam", 32815,
                                   "switch picking a fold's parameters in the fold-line mode (switches paramBrush off)",
                                   togglePickParam, [](const Workbench& wb) { return wb.sheetParams.pickParam; }));
  // Sew mode is independent: this switch touches neither paramBrush nor pickParam, and they leave
  // it alone.
  commands.push_back(toggleCommand(
      "SewModeSwitch", 32819, "switch the sew mode of the view",
      [](Workbench& wb) { wb.sewModeOn = wb.sewModeOn ? 0 : 1; }, [](const Workbench& wb) { return wb.sewModeOn; }));
  commands.push_back({"updatenormal", "Test", 32817, CommandFile::None, "",
                      "recompute the face and vertex normals of the selected patch's sheet",
                      [](Workbench& wb, const std::string&) {
                        // Without a selected patch there is nothing to update and nothing to say.
                        if (CSheetMesh* sheet = selectedMesh(*wb.scene)) sheet->update_normals();
                        return true;
                      }});
  commands.push_back(
      {"ExportPTS", "File", 32792, CommandFile::Save, "point set Files (*.pwn)|*.pwn|All Files (*.*)|*.*||",
       "asks for a point-set file and writes nothing (no point-set export yet)",
       [](Workbench&, const std::string& file) {
         console().outf("ExportPTS: nothing written to %s: there is no point-set export yet\n", file.c_str());
         return true;
       }});
}

}  // namespace corvane
