// The design steps of the command line: the input is a script ("--script FILE", one step a
// line), parsed as corvane-cli parses it; its first few design steps then run on a fresh
// workbench, after any "--set mesh reso=..." before them. Other steps are parsed only: commands
// and pictures write files and load projects, which other targets cover, and other parameters
// (iteration counts) could ask for legitimately endless work.

#include <cmath>
#include <string_view>

#include "cli/cli_steps.h"
#include "fuzz_support.h"
#include "model/scene.h"
#include "model/workbench.h"
#include "model/workbench_params.h"
#include "params/param_table.h"

namespace {

using namespace corvane;

constexpr int kMostSteps = 6;

// Whether the meshing a patch, fold or sketch-edit step starts stays small (or is refused
// outright). An edited outline lies within the box of the selected patch's loops and the point
// dragged to.
bool boundedWork(const CliDesignStep& step, const Workbench& workbench) {
  const double reso = workbench.sheetParams.meshReso;
  if (step.kind == CliDesignStep::Kind::EditSketch) {
    const Scene& scene = *workbench.scene;
    Polyline reach = {step.points[1]};
    if (scene.selectedPatch >= 0 && scene.selectedPatch < static_cast<int>(scene.outlines.size()))
      for (const Polyline& loop : scene.outlines[scene.selectedPatch])
        reach.insert(reach.end(), loop.begin(), loop.end());
    return fuzz::meshWorkBounded(reach, reso);
  }
  if (step.kind != CliDesignStep::Kind::Patch && step.kind != CliDesignStep::Kind::Fold &&
      step.kind != CliDesignStep::Kind::Hole)
    return true;
  return fuzz::meshWorkBounded(step.points, reso);
}

void requireFiniteMeshes(const Scene& scene) {
  for (const auto& mesh : scene.meshes)
    fuzz::require(!mesh || fuzz::sheetPointsWithin(*mesh, INFINITY), "every sheet point is finite after a design step");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::inputAsFile("steps.cvs", data, size);
  if (path.empty()) return 0;
  CliPlan plan;
  if (!parseCliSteps({"--script", path}, plan)) return 0;
  Workbench workbench;
  int ran = 0;
  for (const CliStep& step : plan.steps) {
    if (step.kind == CliStep::Kind::Set && std::string_view(step.param->label) == "mesh reso") {
      if (!setParamFromText(workbench, *step.param, step.value, nullptr)) break;
      continue;
    }
    if (step.kind != CliStep::Kind::Design) continue;
    if (ran++ == kMostSteps || !boundedWork(step.design, workbench)) break;
    if (!runDesignStep(workbench, step.design)) break;  // the command line stops here too
    requireFiniteMeshes(*workbench.scene);
  }
  return 0;
}
