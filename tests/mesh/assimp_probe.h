#pragma once
// Runs Debian's `assimp info` (assimp-utils) as an independent OBJ reader and reads its counts.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace corvane::testing {

struct AssimpInfo {
  std::string output;   // everything it printed
  bool loaded = false;  // no "ERROR" line
  long vertices = -1;
  long faces = -1;
  std::string primitives;
};

inline bool assimpAvailable() { return std::filesystem::exists("/usr/bin/assimp"); }

// Runs `assimp info <path> -s` (with "-r": a raw import, no post-processing).
inline AssimpInfo assimpInfo(const std::string& path, bool raw) {
  AssimpInfo info;
  const std::string command = "timeout 120 /usr/bin/assimp info '" + path + "' -s" + (raw ? " -r" : "") + " 2>&1";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) info.output.append(buffer, n);
    pclose(pipe);
  }
  auto field = [&](const std::string& name) -> std::string {
    const size_t at = info.output.find("\n" + name + ":");
    if (at == std::string::npos) return "";
    const size_t start = info.output.find_first_not_of(' ', at + name.size() + 2);
    return info.output.substr(start, info.output.find('\n', start) - start);
  };
  info.loaded = info.output.find("ERROR") == std::string::npos && !field("Faces").empty();
  if (info.loaded) {
    info.vertices = std::stol(field("Vertices"));
    info.faces = std::stol(field("Faces"));
    info.primitives = field("Primitive Types");
  }
  return info;
}

}  // namespace corvane::testing
