/*
 * Adds no commands; the list it receives is left unchanged.
 */
#include "scene/sewing_commands.h"

namespace corvane {

void appendSewingCommands(std::vector<Command>& commands) { (void)commands; }

}  // namespace corvane
