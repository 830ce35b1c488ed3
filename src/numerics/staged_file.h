#pragma once
// Crash-safe file replacement: a file is written to a temporary file beside its target and
// renamed over the target only when every write succeeded, so a failed save never leaves a
// half-written file in place of the previous one.

#include <filesystem>
#include <fstream>
#include <locale>
#include <string>

namespace corvane {

class StagedFile {
 public:
  // Opens a temporary file in the target's folder; check isOpen().
  explicit StagedFile(std::filesystem::path target);
  ~StagedFile();  // removes the temporary file unless committed
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  bool isOpen() const { return out_.is_open(); }
  // Text stream with the classic locale: numbers use default stream formatting.
  std::ofstream& stream() { return out_; }
  const std::filesystem::path& target() const { return target_; }

  // Flushes and closes the temporary file; false when any write failed (the target is untouched).
  bool finish();
  // Renames the finished temporary file over the target; false when that fails.
  bool commit();
  bool committed() const { return committed_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::ofstream out_;
  bool finished_ = false;
  bool committed_ = false;
};

// When `file` is the temporary of a StagedFile whose process has ended (killed before it committed
// or removed it), sets `target` to the file it was written for and returns true. The temporaries
// of running processes, this one included, are never abandoned.
bool isAbandonedTemporary(const std::filesystem::path& file, std::filesystem::path& target);

// Makes every file written and renamed so far on the file system holding `folder` durable (data
// and folder entries), so that a power loss after it cannot undo them; false when the system
// reports an error. One call serves any number of files.
bool syncFileSystem(const std::filesystem::path& folder);

// Makes the entries of `folder` durable, such as a rename into it; false when that fails.
bool syncFolder(const std::filesystem::path& folder);

// Writes `text` to `path` through a staged file, so a failed write leaves any existing file
// untouched; false (without a message) when the file cannot be written.
bool writeTextFile(const std::string& path, const std::string& text);

// Makes the folders `path` needs, as saving a project makes its own; false with "Failed to save
// file to : PATH" and the reason when one cannot be made.
bool makeParentFolders(const std::string& path);

}  // namespace corvane
