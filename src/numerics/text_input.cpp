#include "numerics/text_input.h"

#include <filesystem>

#include "numerics/console.h"

namespace corvane {

TextFileOpen openTextFile(const std::string& path, std::ifstream& in, std::ios::openmode mode) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return TextFileOpen::Missing;
  if (!std::filesystem::is_regular_file(status)) {
    console().errf("%s is not a regular file\n", path.c_str());
    return TextFileOpen::NotRegular;
  }
  in.open(path, mode);
  return in.is_open() ? TextFileOpen::Opened : TextFileOpen::Missing;
}

bool readLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::streambuf* buffer = in.rdbuf();
  if (!buffer) return false;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      if (line.empty()) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
      }
      in.setstate(std::ios::eofbit);
      return true;
    }
    if (c == '\n') return true;
    if (line.size() == kLongestLine) {
      tooLong = true;
      return false;
    }
    line.push_back(static_cast<char>(c));
  }
}

const char* unusableCoordinateWords() { return "a number is not finite or beyond ±1e15"; }

}  // namespace corvane
