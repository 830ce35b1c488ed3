/*
 * Test helpers that intercept console output, provide disposable folders and move whole files as
 * bytes. Captures nest like a stack, each handing the console back to the sink it replaced, so
 * they must end in reverse order. The project dump builds on the file reader, so two saves can be
 * compared as strings.
 */
#include "support/test_support.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>
#include <fstream>
#include <sstream>

namespace corvane::testing {

ConsoleCapture::ConsoleCapture() : previous_(console().setSink(this)) {}
ConsoleCapture::~ConsoleCapture() { console().setSink(previous_); }

void ConsoleCapture::write(ConsoleStream stream, std::string_view text) {
  (stream == ConsoleStream::Out ? out_ : err_).append(text);
  // Keeps the order in which output and error text interleaved, which the separate buffers lose.
  all_.append(text);
}

void ConsoleCapture::clear() {
  out_.clear();
  err_.clear();
  all_.clear();
}

ScratchDir::ScratchDir(const std::filesystem::path& parent) : startDir_(std::filesystem::current_path()) {
  static std::atomic<int> counter{0};
  path_ = parent / ("corvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A process id can recur, so an earlier run may have left this folder behind.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // Error codes keep the destructor from throwing on filesystem failures.
  std::error_code ec;
  std::filesystem::current_path(startDir_, ec);
  std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened yields an empty string.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::filesystem::path sourceDir() { return CORVANE_SOURCE_DIR; }

std::string projectBytes(const std::filesystem::path& project) {
  std::string bytes = readFile(project);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(project.parent_path() / "shape2d"))
    files.push_back(entry.path());
  // Directory iteration order is unspecified.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) bytes += "\n== " + file.filename().string() + "\n" + readFile(file);
  return bytes;
}

}  // namespace corvane::testing
