#pragma once
// What every fuzz target shares: a scratch folder of its own process (made once, reused by every
// input), the bytes of one input written there as the file a reader is given, a console that
// swallows the readers' messages, and the bound that keeps one input's meshing work small.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/types.h"

namespace corvane {
class CSheetMesh;
}

namespace corvane::fuzz {

// The scratch folder of this process under the temporary folder, created on first use and
// removed when the process ends normally.
const std::filesystem::path& scratchFolder();

// Writes `bytes` to `name` (relative to the scratch folder; sub-folders are made) and returns the
// absolute path; an empty string when it cannot be written.
std::string writeScratchFile(const std::string& name, std::string_view bytes);

// Removes `name` (a file or folder, relative to the scratch folder) and everything under it.
void removeScratchEntry(const std::string& name);

// Installs, once, a console sink that drops every message; CORVANE_FUZZ_VERBOSE=1 in the
// environment keeps the standard streams instead (to read what a crashing input printed).
void silenceConsole();

// The input as text.
inline std::string_view inputText(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The start of a target that reads one file: silences the console and writes the input to `name`
// in the scratch folder. Returns its absolute path, or an empty string when it cannot be written.
std::string inputAsFile(const std::string& name, const uint8_t* data, size_t size);

// An input split at lines "=== NAME": the text before the first such line, then every named part
// (NAME up to the end of its line, the part's bytes up to the next such line).
struct NamedPart {
  std::string name;
  std::string_view bytes;
};
struct SplitInput {
  std::string_view head;
  std::vector<NamedPart> parts;
};
SplitInput splitInput(std::string_view text);

// A part name usable as a plain file name: 1 to 64 characters of [A-Za-z0-9_.-], not starting
// with a dot.
bool isPlainFileName(const std::string& name);

// Whether meshing `points` (a loop or stroke) at `reso` stays small or is refused outright: the
// diagonal of its box is at most kSmallMeshSpans resolutions, or so many that resampling refuses
// it (its length then exceeds kMostResampledPoints resolutions). Between the two lies meshing that
// is legitimate but heavy (up to millions of triangles), which the targets skip so that one input
// takes milliseconds.
constexpr double kSmallMeshSpans = 20;
bool meshWorkBounded(const Polyline& points, double reso);

// Aborts with "fuzz: broken promise: <what>" when `holds` is false: a reader handed on something
// its header rules out, which the fuzzer then reports as a crash.
void require(bool holds, const char* what);

// Whether every point is a usable coordinate (text_input.h).
bool usablePoints(const Polyline& points);

// Whether every vertex of `mesh` is finite and within `limit` in each coordinate.
bool sheetPointsWithin(const CSheetMesh& mesh, double limit);

}  // namespace corvane::fuzz
