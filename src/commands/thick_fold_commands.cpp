/*
 * Registers the thick-fold commands, which work on a fold the workbench creates on demand. A
 * random order has to come first, since the length command does nothing while no fold exists.
 */
#include "commands/thick_fold_commands.h"

#include "model/workbench.h"

namespace corvane {

namespace {

// Two table entries share this handler; nSeg is read at each run.
bool randomThickFold(Workbench& wb, const std::string&) { return wb.ensureThickFold().randomize(wb.sheetParams.nSeg); }

}  // namespace

void appendThickFoldCommands(std::vector<Command>& commands) {
  commands.push_back({"random", "thickFold", 32828, CommandFile::None, "",
                      "a random valid stacking order of nSeg layers of the thick fold (Thickness, Length)",
                      randomThickFold});
  commands.push_back(
      {"testThickFold", "thickFold", 32827, CommandFile::None, "", "the same as random", randomThickFold});
  commands.push_back({"updateLengthThickness", "thickFold", 32829, CommandFile::None, "",
                      "solve the thick fold's segment lengths for Thickness and Length (nothing before random)",
                      [](Workbench& wb, const std::string&) {
                        // Tested before ensureThickFold, which would otherwise create a fold that
                        // has no stacking order to solve for.
                        if (!wb.thickFold) return true;
                        return wb.ensureThickFold().solveLengths();
                      }});
}

}  // namespace corvane
