#pragma once
// Path rules of project files. Stored paths use one backslash as separator (files written
// elsewhere rely on it); the reader accepts backslash or slash.

#include <string>
#include <string_view>

namespace corvane {

// `path` with every backslash turned into the native separator.
std::string nativePath(std::string_view path);

// The folder of a project file: the text before its last separator of either kind; "." when the
// path has none, "/" when the only separator leads.
std::string projectFolder(std::string_view path);

// The project name: the file name without folder and extension (the extension starts at the
// last "." of the file name).
std::string projectName(std::string_view path);

// The file a project is saved to: `path`, with ".xml" appended when its file name has no ".".
std::string projectFileToWrite(std::string_view path);

// "shape2d\<name>_<index><extension>", as the project file stores it.
std::string storedPatchFile(const std::string& name, int index, const char* extension);

// `folder` joined with a stored relative path, in native form.
std::string joinStored(const std::string& folder, std::string_view stored);

}  // namespace corvane
