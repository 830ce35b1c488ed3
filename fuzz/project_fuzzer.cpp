// The project loader with its tag reader (loadProject): the input is the project file, optionally
// followed by the files of its "shape2d" folder, each after a line "=== NAME" (sketch files,
// base grids: whatever the project names). Example:
//   <?xml version=1 ?>
//   <PATCH><sketchfile>shape2d\p_0.skt</sketchfile><reso>0.2</reso></PATCH>
//   === p_0.skt
//   1 0 0
//   3
//   0 0 1 0 0 1

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <locale>
#include <sstream>

#include "files/project_file.h"
#include "files/sketch_file.h"
#include "fuzz_support.h"
#include "mesh/base_grid_file.h"
#include "model/workbench.h"

namespace {

using namespace corvane;

constexpr size_t kMostParts = 8;
constexpr size_t kMostPatches = 4;

size_t occurrences(std::string_view text, std::string_view word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

// The mesh reso of a block without "<reso>" (a setting like any other; coarse here, so that the
// examples, written at 0.2, stay quick when their "<reso>" is taken out).
constexpr double kDefaultReso = 1;

// The finest mesh reso the project can ask for: the default, or any "<reso>" value it holds that
// the loader would take (read as the loader reads it).
double finestReso(std::string_view project) {
  double finest = kDefaultReso;
  constexpr std::string_view open = "<reso>";
  for (size_t at = project.find(open); at != std::string_view::npos; at = project.find(open, at + 1)) {
    std::istringstream in{std::string(project.substr(at + open.size(), 64))};
    in.imbue(std::locale::classic());
    double reso = 0;
    if (in >> reso && reso > 0) finest = std::min(finest, reso);
  }
  return finest;
}

// Whether every loop and fold of the sketch file at `path` meshes small at `reso` (a file that is
// no sketch costs nothing to refuse).
bool sketchWorkBounded(const std::string& path, double reso) {
  Scene scene;  // reso 0: the strokes are read as written, not resampled
  if (readSketch(scene, path) != SketchReadStatus::Ok) return true;
  for (const Polyline& loop : scene.outlines[0])
    if (!fuzz::meshWorkBounded(loop, reso)) return false;
  for (const FoldStroke& fold : scene.folds[0])
    if (!fuzz::meshWorkBounded(fold.points, reso)) return false;
  return true;
}

void requireUsableScene(const Scene& scene) {
  for (const auto& loops : scene.outlines)
    for (const Polyline& loop : loops) fuzz::require(fuzz::usablePoints(loop), "outline points are usable");
  for (const auto& mesh : scene.meshes)
    fuzz::require(!mesh || fuzz::sheetPointsWithin(*mesh, INFINITY), "every sheet point of a loaded project is finite");
  for (const auto& grid : scene.baseGeometries) {
    if (!grid) continue;
    for (const auto& row : *grid)
      for (const Vec3& p : row)
        fuzz::require(isUsableGridPoint(p), "every base grid point of a loaded project is usable");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceConsole();
  const fuzz::SplitInput input = fuzz::splitInput(fuzz::inputText(data, size));
  if (input.parts.size() > kMostParts || occurrences(input.head, "<sketchfile>") > kMostPatches) return 0;
  fuzz::removeScratchEntry("shape2d");
  const double reso = finestReso(input.head);
  for (const fuzz::NamedPart& part : input.parts) {
    if (!fuzz::isPlainFileName(part.name)) continue;
    const std::string path = fuzz::writeScratchFile("shape2d/" + part.name, part.bytes);
    if (path.empty() || !sketchWorkBounded(path, reso)) return 0;
  }
  const std::string project = fuzz::writeScratchFile("project.xml", input.head);
  if (project.empty()) return 0;
  // The loader makes the project folder current; the fuzzer's own paths are relative to the start.
  std::error_code ec;
  const std::filesystem::path start = std::filesystem::current_path(ec);
  Workbench workbench;
  workbench.sheetParams.meshReso = kDefaultReso;
  loadProject(workbench, project);
  requireUsableScene(*workbench.scene);
  std::filesystem::current_path(start, ec);
  return 0;
}
