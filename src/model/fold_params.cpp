/*
 * Passes each stroke's width and angle to the patch's sheet, using the stroke's index as fold id.
 */
#include "model/fold_params.h"

#include "fold/fold_width_angle.h"
#include "model/scene.h"

namespace corvane {

bool pushFoldParams(int patch, Scene& scene) {
  if (patch < 0 || patch >= static_cast<int>(scene.folds.size()) ||
      patch >= static_cast<int>(scene.sheetPatches.size()) || !scene.sheetPatches[patch])
    return false;
  SheetPatch& sheet = *scene.sheetPatches[patch];
  // Emptied first, so that a repeated push replaces the earlier angles instead of adding to them.
  sheet.foldAngles.clear();
  const auto& strokes = scene.folds[patch];
  for (size_t id = 0; id < strokes.size(); ++id) {
    setFoldWidthAngle(sheet, static_cast<int>(id), strokes[id].width, strokes[id].angle);
    sheet.foldAngles.push_back(strokes[id].angle);
  }
  return true;
}

}  // namespace corvane
