#include "support/test_support.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace corvane::testing {

ConsoleCapture::ConsoleCapture() : previous_(console().setSink(this)) {}
ConsoleCapture::~ConsoleCapture() { console().setSink(previous_); }

void ConsoleCapture::write(ConsoleStream stream, std::string_view text) {
  (stream == ConsoleStream::Out ? out_ : err_).append(text);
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
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::current_path(startDir_, ec);
  std::filesystem::remove_all(path_, ec);
}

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

}  // namespace corvane::testing
