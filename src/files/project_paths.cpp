#include "files/project_paths.h"

namespace corvane {

namespace {
size_t lastSeparator(std::string_view path) { return path.find_last_of("/\\"); }
}  // namespace

std::string nativePath(std::string_view path) {
  std::string native(path);
  for (char& ch : native)
    if (ch == '\\') ch = '/';
  return native;
}

std::string projectFolder(std::string_view path) {
  const size_t separator = lastSeparator(path);
  if (separator == std::string_view::npos) return ".";
  if (separator == 0) return "/";
  return nativePath(path.substr(0, separator));
}

std::string projectName(std::string_view path) {
  const size_t separator = lastSeparator(path);
  const std::string_view file = separator == std::string_view::npos ? path : path.substr(separator + 1);
  const size_t dot = file.find_last_of('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

std::string projectFileToWrite(std::string_view path) {
  const size_t separator = lastSeparator(path);
  const std::string_view file = separator == std::string_view::npos ? path : path.substr(separator + 1);
  std::string result = nativePath(path);
  if (file.find('.') == std::string_view::npos) result += ".xml";
  return result;
}

std::string storedPatchFile(const std::string& name, int index, const char* extension) {
  return "shape2d\\" + name + "_" + std::to_string(index) + extension;
}

std::string joinStored(const std::string& folder, std::string_view stored) {
  return nativePath(folder + "/" + std::string(stored));
}

}  // namespace corvane
