#pragma once
// The thick-fold commands of the command table: a random stacking order ("random", and
// "testThickFold" for the same) and the lengths for the current thickness and length
// ("updateLengthThickness"). The first random order creates the workbench's thick fold.

#include <vector>

#include "commands/command_table.h"

namespace corvane {

void appendThickFoldCommands(std::vector<Command>& commands);

}  // namespace corvane
