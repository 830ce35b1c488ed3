/*
 * Adds no commands; the list it receives is left unchanged.
 */
#include "scene/fold_sketch_commands.h"

namespace corvane {

void appendFoldSketchCommands(std::vector<Command>& commands) { (void)commands; }

}  // namespace corvane
