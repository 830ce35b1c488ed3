#include "numerics/staged_file.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "numerics/console.h"

namespace corvane {

StagedFile::StagedFile(std::filesystem::path target) : target_(std::move(target)) {
  static std::atomic<unsigned> counter{0};
  temporary_ = target_;
  temporary_ += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  out_.open(temporary_, std::ios::out | std::ios::trunc | std::ios::binary);
  out_.imbue(std::locale::classic());
}

StagedFile::~StagedFile() {
  if (out_.is_open()) out_.close();
  if (!committed_) {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
  }
}

bool StagedFile::finish() {
  if (!out_.is_open()) return finished_;
  out_.flush();
  const bool good = out_.good();
  out_.close();
  finished_ = good && !out_.fail();
  return finished_;
}

bool StagedFile::commit() {
  if (!finished_ && !finish()) return false;
  std::error_code ec;
  std::filesystem::rename(temporary_, target_, ec);
  committed_ = !ec;
  return committed_;
}

bool writeTextFile(const std::string& path, const std::string& text) {
  StagedFile file(path);
  if (!file.isOpen()) return false;
  file.stream().write(text.data(), static_cast<std::streamsize>(text.size()));
  return file.finish() && file.commit();
}

bool makeParentFolders(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
  if (!ec) return true;
  console().errf("Failed to save file to : %s (cannot make the folder %s: %s)\n", path.c_str(), parent.c_str(),
                 ec.message().c_str());
  return false;
}

}  // namespace corvane
