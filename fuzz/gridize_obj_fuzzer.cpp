// The OBJ dialect of "loadRelaxGridize": the input is the textured model; the grid it writes
// beside it must read back.

#include "commands/base_grid_commands.h"
#include "fuzz_support.h"
#include "mesh/base_grid_file.h"
#include "model/workbench.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  fuzz::removeScratchEntry("model.obj.base");
  const std::string path = fuzz::inputAsFile("model.obj", data, size);
  if (path.empty()) return 0;
  Workbench workbench;
  if (!loadRelaxGridize(workbench, path)) return 0;
  BaseGrid grid;
  fuzz::require(readBaseGrid(grid, path + ".base") == BaseGridRead::Read, "the grid written reads back");
  return 0;
}
