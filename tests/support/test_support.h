#pragma once
// Shared test fixtures: console capture and scratch folders.

#include <cmath>
#include <filesystem>
#include <string>

#include "numerics/console.h"
#include "numerics/types.h"

namespace corvane::testing {

// How far two unit directions are from lying on one line: |sin| of the angle between them.
inline double directionError(const Vec2& a, const Vec2& b) { return std::abs(a.x() * b.y() - a.y() * b.x()); }

// Captures everything written to the console while alive; restores the previous sink after.
class ConsoleCapture : public ConsoleSink {
 public:
  ConsoleCapture();
  ~ConsoleCapture() override;
  void write(ConsoleStream stream, std::string_view text) override;
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  std::string all() const { return all_; }
  void clear();

 private:
  ConsoleSink* previous_;
  std::string out_, err_, all_;
};

// A fresh empty folder under `parent` (the system temporary folder by default), removed (with its
// content) on destruction; restores the current directory that was in force at construction.
class ScratchDir {
 public:
  ScratchDir() : ScratchDir(std::filesystem::temp_directory_path()) {}
  explicit ScratchDir(const std::filesystem::path& parent);
  ~ScratchDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
  std::filesystem::path startDir_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);
std::filesystem::path sourceDir();
// A saved project as one text: the project file and every file of its shape2d folder, in name order.
std::string projectBytes(const std::filesystem::path& project);

}  // namespace corvane::testing
