/*
 * Adds two table entries that pass the chosen path on: the import gets the whole workbench, the
 * export only its scene.
 */
#include "commands/fold_file_commands.h"

#include "foldformat/fold_file.h"
#include "model/workbench.h"
#include "numerics/staged_file.h"

namespace corvane {

namespace {

constexpr const char* kFoldFilter = "FOLD Files (*.fold)|*.fold|All Files (*.*)|*.*||";

}  // namespace

void appendFoldFileCommands(std::vector<Command>& commands) {
  commands.push_back({"ImportFOLD", "File", 32901, CommandFile::Open, kFoldFilter,
                      "add the crease pattern of a FOLD file as patches with sharp folds, folded",
                      [](Workbench& wb, const std::string& file) { return importFoldFile(wb, file); }});
  commands.push_back({"ExportFOLD", "File", 32902, CommandFile::Save, kFoldFilter,
                      "write every patch into one FOLD file: flat sheets with their creases, and the folded sheets",
                      [](Workbench& wb, const std::string& file) {
                        // The folders come first; if they cannot be made, the export is not
                        // started and the command answers false.
                        return makeParentFolders(file) && exportFoldFile(*wb.scene, file);
                      }});
}

}  // namespace corvane
