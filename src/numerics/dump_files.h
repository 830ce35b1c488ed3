#pragma once
// Debug and analysis dumps (the sew optimisation's equations, the convolution image as text) are
// written only when the user names a folder for them, never beside a project or into the working
// folder by default.

#include <string>
#include <string_view>

namespace corvane {

// Where the dump `name` goes in `folder`, the folder made when missing; "" when `folder` or `name`
// is empty (no dump wanted) or the folder cannot be made ("Failed to save file to : PATH (cannot
// make the folder ...)" on the error stream).
std::string dumpFilePath(const std::string& folder, std::string_view name);

}  // namespace corvane
