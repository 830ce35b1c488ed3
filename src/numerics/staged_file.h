#pragma once
// Crash-safe file replacement: a file is written to a temporary file beside its target and
// renamed over the target only when every write succeeded, so a failed save never leaves a
// half-written file in place of the previous one. A target that exists must be a regular file; a
// link is written through, keeping the link, when it leads to a file in its own folder.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>

namespace corvane {

// The longest file name a staged file writes: the file system's 255 bytes less the temporary's
// suffix (".tmp", a process number and a counter).
inline constexpr size_t kLongestFileName = 255 - 22;

class StagedFile {
 public:
  // Opens a temporary file in the target's folder; check isOpen(). Refuses (not open, with a
  // failure message) a target that is a directory, device, FIFO or socket, a link that leads out
  // of its folder, and a file name longer than kLongestFileName.
  explicit StagedFile(std::filesystem::path target);
  ~StagedFile();  // removes the temporary file unless committed
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  bool isOpen() const { return out_.is_open(); }
  // Text stream with the classic locale: numbers use default stream formatting.
  std::ofstream& stream() { return out_; }
  // The file the rename replaces: the target, or the file a link at the target leads to.
  const std::filesystem::path& target() const { return target_; }
  // The line to print when opening, finishing or committing failed: "PATH is not a regular file",
  // "Failed to save file to : PATH (No space left on device)", ...; empty while nothing failed.
  const std::string& failure() const { return failure_; }

  // Flushes, syncs and closes the temporary file; false when any write failed (the target is
  // untouched).
  bool finish();
  // Renames the finished temporary file over the target; false when that fails.
  bool commit();
  bool committed() const { return committed_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path shown_;  // the target as the caller named it
  std::filesystem::path temporary_;
  std::ofstream out_;
  std::string failure_;
  bool finished_ = false;
  bool committed_ = false;
};

// A new name for a temporary file of `target`, beside it, as a StagedFile gives it: a process that
// ends before it removes the file leaves an abandoned temporary (isAbandonedTemporary).
std::filesystem::path temporaryPathFor(const std::filesystem::path& target);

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

// The line that reports a failed save of `path`: "Failed to save file to : PATH", followed by the
// reason in brackets when there is one.
std::string saveFailureMessage(const std::string& path, const std::string& reason = "");

// Writes `text` to `path` through a staged file, so a failed write leaves any existing file
// untouched. When the file cannot be written, returns false and sets `failure` to the line to print.
bool writeTextFile(const std::string& path, const std::string& text, std::string& failure);

// Makes the folders `path` needs, as saving a project makes its own; false with "Failed to save
// file to : PATH" and the reason when one cannot be made.
bool makeParentFolders(const std::string& path);

}  // namespace corvane
