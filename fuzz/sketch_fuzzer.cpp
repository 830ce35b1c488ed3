// The sketch-file reader (readSketch): the input is a ".skt" file, read at the default mesh reso.

#include <cmath>

#include "files/sketch_file.h"
#include "fuzz_support.h"
#include "model/scene.h"
#include "params/sheet_params.h"

// Reads one sketch into an empty scene and checks both outcomes: a refusal must leave the patch
// lists empty, and a success must add exactly one patch with usable points.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  const std::string path = fuzz::inputAsFile("patch.skt", data, size);
  if (path.empty()) return 0;
  Scene scene;
  // Set before reading, because a scene left at reso 0 has its strokes read as written, without
  // resampling.
  scene.reso = SheetParams().meshReso;
  if (readSketch(scene, path) != SketchReadStatus::Ok) {
    fuzz::require(scene.outlines.empty() && scene.folds.empty() && scene.sewingArcs.empty(),
                  "a sketch that fails to read leaves the scene alone");
    return 0;
  }
  // The three lists run in parallel, one entry per patch; once this holds, the loops below can
  // index entry 0.
  fuzz::require(scene.outlines.size() == 1 && scene.folds.size() == 1 && scene.sewingArcs.size() == 1,
                "a sketch read adds one patch");
  for (const Polyline& loop : scene.outlines[0]) fuzz::require(fuzz::usablePoints(loop), "outline points are usable");
  for (const FoldStroke& fold : scene.folds[0]) {
    fuzz::require(fold.points.size() >= 2, "a fold stroke read has two points or more");
    fuzz::require(fuzz::usablePoints(fold.points), "fold points are usable");
    fuzz::require(std::isfinite(fold.angle) && std::isfinite(fold.width), "fold angle and width are finite");
  }
  for (const Polyline& arc : scene.sewingArcs[0]) fuzz::require(fuzz::usablePoints(arc), "arc points are usable");
  return 0;
}
