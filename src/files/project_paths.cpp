/*
 * Turns project paths into the names of the files belonging to a project and back, and recognises
 * a project file by its first characters. It works on text alone and does not touch the disk.
 * Several functions form pairs that must change together: the patch names built for a save are the
 * ones matched later, and the escaping of stored paths is undone by their reader. The check of a
 * save path relies on the same naming rules to predict the longest file name.
 */
#include "files/project_paths.h"

#include <cstdlib>
#include <string>

#include "numerics/staged_file.h"

namespace corvane {

namespace {

size_t lastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

// Takes the digits that start `text` off it; false when there are none.
bool takeDigits(std::string_view& text) {
  size_t n = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
  text.remove_prefix(n);
  return n > 0;
}

}  // namespace

std::string nativePath(std::string_view path) {
  std::string native(path);
  for (char& ch : native)
    if (ch == '\\') ch = '/';
  return native;
}

std::string projectFolder(std::string_view path) {
  const size_t separator = lastSeparator(path);
  if (separator == std::string_view::npos) return ".";
  // The text before a leading separator is empty, so the root is named explicitly.
  if (separator == 0) return "/";
  return nativePath(path.substr(0, separator));
}

std::string projectName(std::string_view path) {
  const size_t separator = lastSeparator(path);
  const std::string_view file = separator == std::string_view::npos ? path : path.substr(separator + 1);
  // The dot is sought in the file name alone, so a folder such as "a.b" does not count.
  // "bag.v2.xml" gives "bag.v2", and ".xml" gives an empty name.
  const size_t dot = file.find_last_of('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

std::string projectFileToWrite(std::string_view path) {
  const size_t separator = lastSeparator(path);
  const std::string_view file = separator == std::string_view::npos ? path : path.substr(separator + 1);
  std::string result = nativePath(path);
  // Any dot in the file name prevents the suffix: "a.b/bag" becomes "a.b/bag.xml", while "bag.v2"
  // stays as it is and its project name is "bag".
  if (file.find('.') == std::string_view::npos) result += ".xml";
  return result;
}

std::string storedPatchFile(const std::string& name, int index, const char* extension, int generation) {
  std::string stored = "shape2d\\" + name + "_" + std::to_string(index);
  // Generation 0 adds no number: patch 1 of "bag" is "bag_1.skt" at first and "bag_1.2.skt" in
  // generation 2.
  if (generation > 0) stored += "." + std::to_string(generation);
  return stored + extension;
}

bool isStoredPatchFile(const std::string& name, std::string_view fileName) {
  // When fileName equals name, substr starts at the very end, which is allowed and gives an empty
  // text, so the name is rejected.
  if (!fileName.starts_with(name) || fileName.substr(name.size(), 1) != "_") return false;
  std::string_view rest = fileName.substr(name.size() + 1);
  if (!takeDigits(rest)) return false;
  // A digit after the dot tells a generation from an extension. For project "bag", "bag_1.2.skt"
  // leaves ".2.skt" here and then ".skt", whereas "bag_1_0.skt" leaves "_0.skt" and fails the last
  // test.
  if (rest.starts_with('.') && rest.size() > 1 && rest[1] >= '0' && rest[1] <= '9') {
    rest.remove_prefix(1);
    takeDigits(rest);
  }
  return rest == kSketchExtension || rest == kBaseGridExtension;
}

namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

// The character a reference such as "amp" or "#60" or "#x3C" stands for; 0 when it is none.
char referencedCharacter(std::string_view reference) {
  if (reference == "amp") return '&';
  if (reference == "lt") return '<';
  if (reference == "gt") return '>';
  if (reference == "quot") return '"';
  if (reference == "apos") return '\'';
  // The length limit leaves at most five digits after "#", so the conversion below cannot
  // overflow.
  if (reference.size() < 2 || reference[0] != '#' || reference.size() > 6) return 0;
  const bool hex = reference[1] == 'x' || reference[1] == 'X';
  const std::string_view digits = reference.substr(hex ? 2 : 1);
  const std::string_view allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
  if (digits.empty() || digits.find_first_not_of(allowed) != std::string_view::npos) return 0;
  const long code = std::strtol(std::string(digits).c_str(), nullptr, hex ? 16 : 10);
  // Only codes that fit one byte are accepted. Zero is excluded because it is also the answer for
  // "no reference".
  return code >= 1 && code <= 255 ? static_cast<char>(code) : 0;
}

// The longest file name a save of project `name` writes: "<name>_<patch>.<generation>.base", with
// room for six digits in each number.
size_t longestPatchFileName(size_t name) { return name + std::string_view("_000000.000000").size() + 5; }

}  // namespace

std::string storedPathIn(const std::string& content) {
  const size_t first = content.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  const std::string_view text = std::string_view(content).substr(first, content.find_last_not_of(kBlanks) + 1 - first);
  std::string path;
  for (size_t i = 0; i < text.size(); ++i) {
    // Each "&" is resolved once and the result is not scanned again, so "&amp;lt;" reads back as
    // "&lt;" and not as "<".
    const size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    const char referenced = end == std::string_view::npos ? 0 : referencedCharacter(text.substr(i + 1, end - i - 1));
    // An "&" that starts no known reference is kept as an ordinary character, so "a&b;" comes back
    // unchanged.
    if (referenced == 0) {
      path.push_back(text[i]);
      continue;
    }
    path.push_back(referenced);
    // Moves to the semicolon; the loop's increment then steps past it.
    i = end;
  }
  return path;
}

std::string storedPathText(std::string_view stored) {
  std::string text;
  for (const char ch : stored) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // below 0x20 without this cast.
    const auto byte = static_cast<unsigned char>(ch);
    // "&" must be escaped too, or a name that contains "&lt;" would be read back with "<" in its
    // place.
    if (ch == '&')
      text += "&amp;";
    else if (ch == '<')
      text += "&lt;";
    else if (ch == '>')
      text += "&gt;";
    else if (byte < 0x20 || byte == 0x7f)
      text += "&#" + std::to_string(byte) + ";";
    else
      text.push_back(ch);
  }
  return text;
}

size_t declarationEnd(std::string_view head) {
  const size_t start = head.find_first_not_of(kBlanks);
  if (start == std::string_view::npos || head.compare(start, 5, "<?xml") != 0) return std::string_view::npos;
  const size_t close = head.find('>', start);
  // "version" must stand before the first ">". For a head that starts with <?xml version="1.0"?>
  // the result is 21, the length of that declaration.
  if (close == std::string_view::npos || head.substr(start, close - start).find("version") == std::string_view::npos)
    return std::string_view::npos;
  return close + 1;
}

bool looksLikeProject(std::string_view head) {
  const size_t end = declarationEnd(head);
  if (end == std::string_view::npos) return false;
  const size_t next = head.find_first_not_of(kBlanks, end);
  if (next == std::string_view::npos) return true;
  const std::string_view rest = head.substr(next);
  // The second test accepts a head cut off inside the tag, such as "<PAT". The rest is not empty
  // here, since the blank case has returned already.
  return rest.starts_with("<PATCH>") || std::string_view("<PATCH>").starts_with(rest);
}

std::string projectPathProblem(std::string_view path) {
  const size_t separator = lastSeparator(path);
  const std::string_view file = separator == std::string_view::npos ? path : path.substr(separator + 1);
  const std::string shown(path);
  if (file.empty() || file == "." || file == "..") return shown + ": no file name to save the project under";
  const std::string name = projectName(path);
  if (name.empty()) return shown + ": the project needs a name before its extension";
  // Measures the name as it will be written, with any added ".xml". The separator's offset still
  // fits because nativePath replaces characters one for one.
  const std::string written = std::string(std::string_view(projectFileToWrite(path)).substr(
      separator == std::string_view::npos ? 0 : separator + 1));
  // Two names must fit: the project file's own and the longest patch file's, which needs 19 bytes
  // beyond the project name. That is why the message subtracts longestPatchFileName(0).
  if (written.size() > kLongestFileName || longestPatchFileName(name.size()) > kLongestFileName)
    return shown + ": the name is too long (" + std::to_string(name.size()) + " bytes; a project's name may have " +
           std::to_string(kLongestFileName - longestPatchFileName(0)) + ")";
  return "";
}

std::string joinStored(const std::string& folder, std::string_view stored) {
  // Folder "." and stored "shape2d\bag_0.skt" give "./shape2d/bag_0.skt".
  return nativePath(folder + "/" + std::string(stored));
}

}  // namespace corvane
