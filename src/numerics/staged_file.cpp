#include "numerics/staged_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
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

namespace fs = std::filesystem;

// Where the chain of links starting at `path` ends (`path` itself when it is no link); false when
// the chain is too long or cannot be read.
bool followLinks(fs::path& path) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::is_symlink(status)) return status.type() != fs::file_type::none;  // not found is fine
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) return false;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return false;
}

// The file a save of `target` replaces: the target, or where a link at the target leads when that
// lies in the link's own folder. Empty, with `failure` set, when the save must not go there.
fs::path fileToReplace(const fs::path& target, std::string& failure) {
  const std::string shown = target.string();
  const size_t nameLength = target.filename().string().size();
  if (nameLength > kLongestFileName) {
    failure = shown + ": the file name is too long (" + std::to_string(nameLength) + " bytes; at most " +
              std::to_string(kLongestFileName) + ")";
    return {};
  }
  std::error_code ec;
  fs::path file = target;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path folder = fs::weakly_canonical(fs::absolute(target, ec).parent_path(), ec);
    if (!followLinks(file) || fs::weakly_canonical(fs::absolute(file, ec), ec).parent_path() != folder) {
      failure = shown + " is a link that leads out of its folder";
      return {};
    }
  }
  const fs::file_status status = fs::status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    failure = shown + " is not a regular file";
    return {};
  }
  return file;
}

std::string reasonOf(int error) { return error != 0 ? std::strerror(error) : ""; }

}  // namespace

StagedFile::StagedFile(std::filesystem::path target) : shown_(std::move(target)) {
  target_ = fileToReplace(shown_, failure_);
  if (target_.empty()) return;
  temporary_ = temporaryPathFor(target_);
  errno = 0;
  out_.open(temporary_, std::ios::out | std::ios::trunc | std::ios::binary);
  out_.imbue(std::locale::classic());
  if (!out_.is_open()) failure_ = saveFailureMessage(shown_.string(), reasonOf(errno));
}

StagedFile::~StagedFile() {
  if (out_.is_open()) out_.close();
  if (!committed_ && !temporary_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
  }
}

bool StagedFile::finish() {
  if (!out_.is_open()) return finished_;
  errno = 0;
  out_.flush();
  bool good = out_.good();
  int error = errno;
  out_.close();
  if (good && out_.fail()) {
    good = false;
    error = errno;
  }
  if (good && !syncPath(temporary_, ::fsync)) {
    good = false;
    error = errno;
  }
  finished_ = good;
  if (!good) failure_ = saveFailureMessage(shown_.string(), reasonOf(error));
  return finished_;
}

bool StagedFile::commit() {
  if (!finished_ && !finish()) return false;
  std::error_code ec;
  std::filesystem::rename(temporary_, target_, ec);
  committed_ = !ec;
  if (ec) failure_ = saveFailureMessage(shown_.string(), ec.message());
  return committed_;
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = target;
  temporary += std::string(kMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return temporary;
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

std::string saveFailureMessage(const std::string& path, const std::string& reason) {
  return "Failed to save file to : " + path + (reason.empty() ? "" : " (" + reason + ")");
}

bool writeTextFile(const std::string& path, const std::string& text, std::string& failure) {
  StagedFile file(path);
  if (file.isOpen()) file.stream().write(text.data(), static_cast<std::streamsize>(text.size()));
  const bool written = file.isOpen() && file.finish() && file.commit();
  failure = file.failure();
  return written;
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
