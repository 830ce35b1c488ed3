#pragma once
// The fold-sketch commands of the command table.

#include <vector>

#include "commands/command_table.h"

namespace corvane {

void appendFoldSketchCommands(std::vector<Command>& commands);

}  // namespace corvane
