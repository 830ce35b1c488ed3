// The base-grid reader (readBaseGrid): the input is a ".base" file.

#include "fuzz_support.h"
#include "mesh/base_grid_file.h"

// Holds the reader to both outcomes: any result but Read must leave the grid empty, and Read must
// give a rectangle of usable points.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  const std::string path = fuzz::inputAsFile("grid.base", data, size);
  if (path.empty()) return 0;
  BaseGrid grid;
  if (readBaseGrid(grid, path) != BaseGridRead::Read) {
    fuzz::require(grid.empty(), "a base grid that fails to read leaves the grid alone");
    return 0;
  }
  // The row count is tested first, so grid[0] is not touched when there are no rows.
  fuzz::require(grid.size() >= 2 && grid[0].size() >= 2, "a base grid read has at least 2 x 2 points");
  for (const auto& row : grid) {
    fuzz::require(row.size() == grid[0].size(), "every row of a base grid read has the same length");
    for (const Vec3& p : row) fuzz::require(isUsableGridPoint(p), "every point of a base grid read is usable");
  }
  return 0;
}
