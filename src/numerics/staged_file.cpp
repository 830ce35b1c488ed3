#include "numerics/staged_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <string>
#include <string_view>

#include "numerics/console.h"

namespace corvane {

namespace {

// A temporary is named "<target><kMark><pid>-<counter>".
constexpr std::string_view kMark = ".tmp";

// Whether process `pid` is this one or still exists (also when it belongs to someone else).
bool isRunning(long pid) { return pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

// The number spelt by the digits that start `text`, which are taken off it; -1 when there are none.
long takeNumber(std::string_view& text) {
  long value = 0;
  size_t n = 0;
  for (; n < text.size() && n < 18 && text[n] >= '0' && text[n] <= '9'; ++n) value = value * 10 + (text[n] - '0');
  text.remove_prefix(n);
  return n > 0 ? value : -1;
}

// Runs `sync` on a descriptor of `path` opened for reading; false when either fails.
bool syncPath(const std::filesystem::path& path, int (*sync)(int)) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = sync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

StagedFile::StagedFile(std::filesystem::path target) : target_(std::move(target)) {
  static std::atomic<unsigned> counter{0};
  temporary_ = target_;
  temporary_ += std::string(kMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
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

bool isAbandonedTemporary(const std::filesystem::path& file, std::filesystem::path& target) {
  const std::string name = file.filename().string();
  const size_t mark = name.rfind(kMark);
  if (mark == std::string::npos || mark == 0) return false;
  std::string_view rest = std::string_view(name).substr(mark + kMark.size());
  const long pid = takeNumber(rest);
  if (pid <= 0 || pid > INT_MAX || rest.empty() || rest[0] != '-') return false;
  rest.remove_prefix(1);
  if (takeNumber(rest) < 0 || !rest.empty() || isRunning(pid)) return false;
  target = file.parent_path() / name.substr(0, mark);
  return true;
}

bool syncFileSystem(const std::filesystem::path& folder) {
#ifdef __linux__
  return syncPath(folder, ::syncfs);
#else
  ::sync();
  return true;
#endif
}

bool syncFolder(const std::filesystem::path& folder) { return syncPath(folder, ::fsync); }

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
