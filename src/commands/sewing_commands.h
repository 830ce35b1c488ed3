#pragma once
// The sewing commands of the command table.

#include <vector>

#include "commands/command_table.h"

namespace corvane {

void appendSewingCommands(std::vector<Command>& commands);

}  // namespace corvane
