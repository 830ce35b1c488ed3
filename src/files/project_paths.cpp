#include "files/project_paths.h"

#include <sstream>

namespace corvane {

namespace {

size_t lastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

// Takes the digits that start `text` off it; false when there are none.
bool takeDigits(std::string_view& text) {
  size_t n = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
  text.remove_prefix(n);
  return n > 0;
}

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

std::string storedPatchFile(const std::string& name, int index, const char* extension, int generation) {
  std::string stored = "shape2d\\" + name + "_" + std::to_string(index);
  if (generation > 0) stored += "." + std::to_string(generation);
  return stored + extension;
}

bool isStoredPatchFile(const std::string& name, std::string_view fileName) {
  if (!fileName.starts_with(name) || fileName.substr(name.size(), 1) != "_") return false;
  std::string_view rest = fileName.substr(name.size() + 1);
  if (!takeDigits(rest)) return false;
  if (rest.starts_with('.') && rest.size() > 1 && rest[1] >= '0' && rest[1] <= '9') {
    rest.remove_prefix(1);
    takeDigits(rest);
  }
  return rest == kSketchExtension || rest == kBaseGridExtension;
}

std::string storedPathIn(const std::string& content) {
  std::istringstream in(content);
  std::string path;
  in >> path;
  return path;
}

std::string joinStored(const std::string& folder, std::string_view stored) {
  return nativePath(folder + "/" + std::string(stored));
}

}  // namespace corvane
