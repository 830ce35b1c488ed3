/*
 * Builds the list of commands once and lends it out: commandTable() returns the one list,
 * findCommand() a pointer into it, and runDesignCommand() takes an entry and runs it. Each entry
 * pairs its menu data with a lambda that gets the workbench and a path when it is called and
 * answers whether it succeeded. Entries written here are mixed with those the append functions
 * add, so the order of the calls in buildCommands() is the order of the table. Opening a project
 * is recognised by the command's name, which ties runDesignCommand() to two of the entries.
 */
#include "commands/command_table.h"

#include <type_traits>

#include "commands/base_grid_commands.h"
#include "commands/fold_file_commands.h"
#include "commands/fold_sketch_commands.h"
#include "commands/point_cloud_commands.h"
#include "commands/sewing_commands.h"
#include "commands/status_commands.h"
#include "commands/thick_fold_commands.h"
#include "files/project_file.h"
#include "history/design_edits.h"
#include "fold/deformation.h"
#include "fold/fold_field.h"
#include "fold/foldlet_test_command.h"
#include "fold/shape_matching.h"
#include "fold/sheet_patch.h"
#include "analysis/streamlines.h"
#include "meshing/fold_refresh.h"
#include "meshing/patch_sheet.h"
#include "model/sketch_selection.h"
#include "model/sketch_view.h"
#include "model/workbench.h"
#include "numerics/console.h"
#include "numerics/staged_file.h"

namespace corvane {

namespace {

// Descriptions and patterns alternate between single bars, and a double bar ends the list.
constexpr const char* kProjectFilter = "CorvanePatch Files (*.xml)|*.xml|All Files (*.*)|*.*||";

// Runs `work` on every sheet patch in patch order; false when it failed on one (all are tried).
template <typename Work>
bool forEverySheetPatch(Workbench& wb, Work work) {
  bool every = true;
  for (const auto& patch : wb.scene->sheetPatches) {
    // The branch is chosen at compile time by what `work` returns. A bool counts as the patch's
    // success; with any other return type, void included, `work` is run for its effect and cannot
    // make the answer false. Null patches are skipped either way.
    if constexpr (std::is_same_v<decltype(work(*patch)), bool>) {
      // There is no early exit: if the second of three patches fails, the third is still worked on
      // and the answer is false.
      if (patch && !work(*patch)) every = false;
    } else if (patch) {
      work(*patch);
    }
  }
  // A scene without patches gives true, because nothing failed.
  return every;
}

// Entries are filled by position, in the order of Command's fields. `checked` comes last and is
// left out, so it stays empty for the entries written here. Their lambdas capture nothing, so the
// table is not bound to one workbench.
std::vector<Command> buildCommands() {
  std::vector<Command> commands;
  commands.push_back(
      {"Save Shapes", "File", 32795, CommandFile::Save, kProjectFilter, "save the project (.xml) and its sketch files",
       [](Workbench& wb, const std::string& file) { return saveProject(*wb.scene, file, wb.sheetParams); }});
  // runDesignCommand() compares with this name and "ImportModel" to start a new history, so
  // renaming either entry means changing it there as well.
  commands.push_back({"Load Shapes", "File", 32796, CommandFile::Open, kProjectFilter, "load a project (.xml)",
                      [](Workbench& wb, const std::string& file) { return loadProject(wb, file); }});
  commands.push_back({"ImportModel", "File", 32772, CommandFile::Open, kProjectFilter, "the same as Load Shapes",
                      [](Workbench& wb, const std::string& file) { return loadProject(wb, file); }});
  commands.push_back(
      {"clear", "File", 32799, CommandFile::None, "", "delete every patch", [](Workbench& wb, const std::string&) {
         clearScene(*wb.scene);
         return true;
       }});
  commands.push_back({"Export2Obj", "File", 32821, CommandFile::Save, "Obj Files (*.obj)|*.obj|All Files (*.*)|*.*||",
                      "write all sheet meshes into one OBJ file", [](Workbench& wb, const std::string& file) {
                        // These pointers are borrowed: the scene keeps the meshes, and the list
                        // lives only for this call.
                        std::vector<const CSheetMesh*> meshes;
                        for (const auto& mesh : wb.scene->meshes) meshes.push_back(mesh.get());
                        // Checked before makeParentFolders(), so a design without meshes leaves no
                        // new folders behind.
                        if (meshes.empty()) {
                          console().err("nothing to export: the design has no patch\n");
                          return false;
                        }
                        return makeParentFolders(file) && exportSheetsToObj(meshes, file);
                      }});
  appendFoldFileCommands(commands);
  appendPointCloudCommands(commands);
  commands.push_back({"testFoldletSum", "Test", 32778, CommandFile::None, "",
                      "print four sums of two foldlets (alpha, theta 1 and 2)",
                      [](Workbench& wb, const std::string&) { return runFoldletSumTest(wb.sheetParams); }});
  commands.push_back({"generateStreamLine", "Test", 32805, CommandFile::None, "",
                      "trace streamlines of the selected patch's fold field from seed ratio random seeds (or the "
                      "picked seeds when it is 0)",
                      [](Workbench& wb, const std::string&) {
                        const Scene& scene = *wb.scene;
                        // The selection is tested before selectedPatch is used as an index. With
                        // nothing selected the command does nothing and still answers true.
                        if (hasSelectedPatch(scene))
                          generateStreamlines(*scene.sheetPatches[scene.selectedPatch], wb.renderOptions);
                        return true;
                      }});
  commands.push_back({"calcFoldField", "Edit", 32801, CommandFile::None, "",
                      "smooth fold directions from the fold tangents and diffuse the fold angles, every patch",
                      [](Workbench& wb, const std::string&) {
                        // This lambda returns nothing, so it takes the void branch of
                        // forEverySheetPatch() and the command answers true.
                        return forEverySheetPatch(wb, [&](SheetPatch& patch) { calcFoldField(patch, wb.sheetParams); });
                      }});
  commands.push_back({"doDeform", "Edit", 32800, CommandFile::None, "",
                      "fold every patch into 3-D: fold field, fold transforms, frame and position solves",
                      [](Workbench& wb, const std::string&) { return deformEveryPatch(*wb.scene, wb.sheetParams); }});
  commands.push_back(
      {"calcKinematics", "Edit", 32803, CommandFile::None, "",
       "one deformation step of every patch with its current fold transforms", [](Workbench& wb, const std::string&) {
         // Here the lambda returns deformStep()'s own result, so one patch that answers false
         // makes the command answer false after all patches were tried.
         return forEverySheetPatch(wb, [&](SheetPatch& patch) { return deformStep(patch, wb.sheetParams); });
       }});
  commands.push_back({"stepShpMatch", "Test", 32824, CommandFile::None, "",
                      "shape matching of every patch: iter iterations toward its folded stencils",
                      [](Workbench& wb, const std::string&) {
                        return forEverySheetPatch(wb,
                                                  [&](SheetPatch& patch) { stepShapeMatching(patch, wb.sheetParams); });
                      }});
  commands.push_back({"refineShape", "Edit", 32809, CommandFile::None, "",
                      "mesh reso x 0.8, then re-mesh the selected patch", [](Workbench& wb, const std::string&) {
                        // The factor is applied to the stored parameter, so runs add up: two in a
                        // row leave 0.64 of the starting value.
                        wb.sheetParams.meshReso *= 0.8;
                        return applyResolution(wb.sheetParams, *wb.scene,
                                               SketchView{.renderOptions = &wb.renderOptions});
                      }});
  commands.push_back({"resetResolution", "Test", 32797, CommandFile::None, "",
                      "re-mesh the selected patch at mesh reso", [](Workbench& wb, const std::string&) {
                        // Makes the two values equal before applyResolution() sees them;
                        // refineShape changes meshReso alone and leaves lastMeshReso behind.
                        wb.sheetParams.lastMeshReso = wb.sheetParams.meshReso;
                        return applyResolution(wb.sheetParams, *wb.scene,
                                               SketchView{.renderOptions = &wb.renderOptions});
                      }});
  commands.push_back({"createBaseGrid", "Test", 32823, CommandFile::Save,
                      "BaseGeo Files (*.base)|*.base|All Files (*.*)|*.*||",
                      "write the sample cylinder base grid (61 x 101 points)",
                      [](Workbench&, const std::string& file) { return makeParentFolders(file) && createBaseGrid(file); }});
  commands.push_back({"loadRelaxGridize", "Test", 32825, CommandFile::Open,
                      "obj Files (*.obj)|*.obj|All Files (*.*)|*.*||",
                      "relax a textured OBJ toward its flat layout and write its base grid to FILE.base",
                      [](Workbench& wb, const std::string& file) { return loadRelaxGridize(wb, file); }});
  appendFoldSketchCommands(commands);
  appendSewingCommands(commands);
  appendStatusCommands(commands);
  appendThickFoldCommands(commands);
  return commands;
}

}  // namespace

const std::vector<Command>& commandTable() {
  // Built on the first call and kept until the program ends. The list is const and never grows
  // afterwards, so pointers from findCommand() stay valid.
  static const std::vector<Command> commands = buildCommands();
  return commands;
}

// Compares the text exactly, case included, and returns the first match, so a second entry of the
// same name would not be found. Null means no such command.
const Command* findCommand(std::string_view name) {
  for (const Command& command : commandTable())
    if (name == command.name) return &command;
  return nullptr;
}

bool runDesignCommand(Workbench& workbench, const Command& command, const std::string& file) {
  const std::string name = command.name;
  const bool opensProject = name == "Load Shapes" || name == "ImportModel";
  bool ok = false;
  {
    // The inner block destroys the edit scope before the history is cleared below. Without it the
    // scope would end after clear(), when the function returns.
    DesignEditScope edit(workbench, name);
    ok = command.run(workbench, file);
  }
  // Only a successful load clears the history; after a failed one the earlier steps remain.
  if (ok && opensProject) workbench.history.clear();
  return ok;
}

}  // namespace corvane
