/*
 * Turns the selected patch's fold field into a grey picture: computeFieldLic writes the values as
 * text and leaves the image in patch.lic, from which the PNG rows are then made.
 */
#include "cli/lic_step.h"

#include <filesystem>

#include "analysis/field_lic.h"
#include "fold/sheet_patch.h"
#include "model/sketch_selection.h"
#include "model/workbench.h"
#include "numerics/staged_file.h"
#include "offscreen/png_file.h"

namespace corvane {

bool writeLicImage(Workbench& workbench, const std::string& pngPath) {
  Scene& scene = *workbench.scene;
  // Checked first, so that without a selection no folder is made and the index below is never
  // used.
  if (!requireSelectedPatch(scene) || !makeParentFolders(pngPath)) return false;
  SheetPatch& patch = *scene.sheetPatches[scene.selectedPatch];
  const std::string textPath = (std::filesystem::path(pngPath).parent_path() / kFieldLicFile).string();
  if (!computeFieldLic(patch, textPath)) return false;
  const std::vector<unsigned char> grey = licGreyRows(patch.lic);
  return writeGreyPng(FieldLic::kSize, FieldLic::kSize, grey, pngPath);
}

}  // namespace corvane
