#pragma once
// An advisory lock (flock) on a folder, held while one process changes files in it that belong
// together, such as a project's patch files: a second process that asks for it waits a little,
// then gives up.

#include <chrono>
#include <filesystem>

namespace corvane {

class FolderLock {
 public:
  // Takes the lock on `folder`, waiting at most `patience` for another holder to let it go.
  FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds patience);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return held_; }

 private:
  int descriptor_ = -1;
  bool held_ = false;
};

}  // namespace corvane
