#pragma once
// The commands that read and write FOLD files (crease patterns of origami software).

#include <vector>

#include "commands/command_table.h"

namespace corvane {

// Appends "ImportFOLD" and "ExportFOLD" to the File commands.
void appendFoldFileCommands(std::vector<Command>& commands);

}  // namespace corvane
