#pragma once
// The switches of the "status" menu (parameter brush, parameter pick, sew mode) and the two small
// mesh and file commands of the command table that need no operation of their own folder.

#include <vector>

#include "commands/command_table.h"

namespace corvane {

class Workbench;

// Switches paramBrush and clears pickParam; the two are never on together.
void toggleParamBrush(Workbench& workbench);
// Switches pickParam and clears paramBrush.
void togglePickParam(Workbench& workbench);

// "paramBrush", "pickParam", "SewModeSwitch", "updatenormal" and "ExportPTS".
void appendStatusCommands(std::vector<Command>& commands);

}  // namespace corvane
