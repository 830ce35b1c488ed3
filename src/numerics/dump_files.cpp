/*
 * Builds the path for a dump and makes its folder, an empty result telling the caller to write
 * nothing.
 */
#include "numerics/dump_files.h"

#include <filesystem>

#include "numerics/staged_file.h"

namespace corvane {

std::string dumpFilePath(const std::string& folder, std::string_view name) {
  if (folder.empty() || name.empty()) return "";
  const std::string path = (std::filesystem::path(folder) / name).string();
  return makeParentFolders(path) ? path : "";
}

}  // namespace corvane
