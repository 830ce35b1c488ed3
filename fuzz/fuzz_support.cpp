/*
 * Turns raw fuzz input into files below one scratch folder per process and holds the checks that
 * targets run on what the readers return. inputAsFile silences the console, then goes through
 * writeScratchFile, which asks scratchFolder for the root and so creates it on first use. The
 * parts that splitInput returns are views into the input, so the input bytes must outlive them. A
 * failed write comes back as an empty path for the caller to test, while a promise found broken by
 * require ends the process.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "mesh/sheet_mesh.h"
#include "numerics/console.h"
#include "numerics/polyline_ops.h"
#include "numerics/text_input.h"

namespace corvane::fuzz {

namespace {

// Owns the scratch folder: made on construction, removed with the process's static objects.
class ScratchFolder {
 public:
  ScratchFolder() {
    path_ = std::filesystem::temp_directory_path() / ("corvane-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    // Clears what an earlier process with the same id may have left: after an abort, static
    // objects are not destroyed and the folder stays behind.
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_, ec);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class SilentSink : public ConsoleSink {
 public:
  void write(ConsoleStream, std::string_view) override {}
};

constexpr std::string_view kPartMark = "=== ";

}  // namespace

const std::filesystem::path& scratchFolder() {
  static const ScratchFolder folder;
  return folder.path();
}

std::string writeScratchFile(const std::string& name, std::string_view bytes) {
  const std::filesystem::path path = scratchFolder() / name;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the test flushes the buffer, so a write that fails only at the flush also gives
  // the empty path.
  out.close();
  return out ? path.string() : std::string();
}

void removeScratchEntry(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove_all(scratchFolder() / name, ec);
}

void silenceConsole() {
  // Static, because the console goes on using the sink after this call returns.
  static SilentSink sink;
  static const bool installed = [] {
    const char* verbose = std::getenv("CORVANE_FUZZ_VERBOSE");
    if (!verbose || std::string_view(verbose) != "1") console().setSink(&sink);
    return true;
  }();
  (void)installed;
}

std::string inputAsFile(const std::string& name, const uint8_t* data, size_t size) {
  silenceConsole();
  return writeScratchFile(name, inputText(data, size));
}

SplitInput splitInput(std::string_view text) {
  SplitInput split;
  // A mark opens a line: at the very start of the input or after a line feed.
  auto nextMark = [&text](size_t from) {
    if (from == 0 && text.substr(0, kPartMark.size()) == kPartMark) return size_t(0);
    // Starting one before `from` lets the line feed that ends a name line also open the next mark,
    // so a part may be empty. In "=== a\n=== b\n" the first body starts at 6, the search from 5
    // finds the line feed there, and the next mark is at 6.
    const size_t found = text.find(std::string("\n").append(kPartMark), from == 0 ? 0 : from - 1);
    return found == std::string_view::npos ? found : found + 1;
  };
  size_t mark = nextMark(0);
  split.head = text.substr(0, mark == std::string_view::npos ? text.size() : mark);
  while (mark != std::string_view::npos) {
    const size_t nameStart = mark + kPartMark.size();
    const size_t lineEnd = text.find('\n', nameStart);
    const size_t bodyStart = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    std::string name(text.substr(nameStart, (lineEnd == std::string_view::npos ? text.size() : lineEnd) - nameStart));
    if (!name.empty() && name.back() == '\r') name.pop_back();
    const size_t next = bodyStart < text.size() ? nextMark(bodyStart) : std::string_view::npos;
    const size_t bodyEnd = next == std::string_view::npos ? text.size() : next;
    split.parts.push_back({std::move(name), text.substr(bodyStart, bodyEnd - bodyStart)});
    mark = next;
  }
  return split;
}

bool isPlainFileName(const std::string& name) {
  // Refusing a leading dot rules out "." and "..", and the loop below admits no slash, so the name
  // stays directly inside its folder.
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (char ch : name) {
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                       ch == '.' || ch == '-';
    if (!plain) return false;
  }
  return true;
}

bool meshWorkBounded(const Polyline& points, double reso) {
  // Written as a negated comparison so that a NaN reso takes this exit too.
  if (points.empty() || !(reso > 0)) return true;
  Vec2 low = points.front(), high = points.front();
  for (const Vec2& p : points) {
    low = low.cwiseMin(p);
    high = high.cwiseMax(p);
  }
  // For a box of 3 x 4 the diagonal is 5: at reso 0.5 this gives 10, within kSmallMeshSpans, while
  // at reso 0.1 it gives 50, which passes only if it exceeds the resampling bound below.
  const double spans = (high - low).norm() / reso;
  // A path spanning that box is at least the diagonal over the square root of two long.
  return !(spans > kSmallMeshSpans) || spans > std::sqrt(2.0) * kMostResampledPoints;
}

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
  std::abort();
}

bool usablePoints(const Polyline& points) {
  for (const Vec2& p : points)
    if (!isUsableCoordinate(p.x()) || !isUsableCoordinate(p.y())) return false;
  return true;
}

bool sheetPointsWithin(const CSheetMesh& mesh, double limit) {
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    const auto& p = mesh.point(v);
    for (int k = 0; k < 3; ++k)
      if (!(std::abs(p[k]) <= limit)) return false;  // false for NaN too
  }
  return true;
}

}  // namespace corvane::fuzz
