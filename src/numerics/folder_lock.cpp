/*
 * Holds an exclusive flock on a folder for the object's lifetime, polling until it is granted or
 * patience runs out.
 */
#include "numerics/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace corvane {

FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds patience) {
  descriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    // The deadline is tested after an attempt, so zero patience still tries once; errors other
    // than a busy lock or an interrupted call end the wait at once.
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

FolderLock::~FolderLock() {
  if (descriptor_ >= 0) ::close(descriptor_);  // closing lets the lock go
}

}  // namespace corvane
